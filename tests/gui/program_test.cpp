// The program as a user starts it: one instance per ProgramDir, and a picture of the window.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include "gui/startup.h"
#include "gui_fixture.h"

namespace hydrales::test {
namespace {

class ProgramTest : public ::testing::Test {
  protected:
    TempDir home;
    QString program = QString::fromStdString((built_bin_dir() / "hydrales").string());

    void SetUp() override { copy_language_files(home.path()); }
    void start(QProcess& p, const QStringList& args = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HYDRALES_HOME", QString::fromStdString(home.path().string()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(program, args);
        ASSERT_TRUE(p.waitForStarted(10000));
    }
};

TEST_F(ProgramTest, SecondStartExitsAtOnceWhileTheFirstRuns) {
    QProcess first;
    start(first);
    // The first instance holds the lock once its settings file exists.
    const auto settings = home / "~hydrales.~prm";
    for (int i = 0; i < 200 && !std::filesystem::exists(settings); ++i) QTest::qWait(50);
    ASSERT_TRUE(std::filesystem::exists(home / gui::kInstanceLockFile));

    QProcess second;
    start(second);
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(5000);

    // A lock left by a process that ended does not keep the program from starting.
    QProcess third;
    start(third);
    for (int i = 0; i < 100 && third.state() == QProcess::Running; ++i) QTest::qWait(20);
    EXPECT_EQ(third.state(), QProcess::Running);
    third.kill();
    third.waitForFinished(5000);
}

TEST_F(ProgramTest, ScreenshotShowsTheWindow) {
    const QString png = QString::fromStdString((home / "window.png").string());
    QProcess p;
    start(p, {"--screenshot", png});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QImage img(png);
    ASSERT_FALSE(img.isNull());
    EXPECT_GT(img.width(), 300);
    EXPECT_GT(img.height(), 200);
}

}  // namespace
}  // namespace hydrales::test
