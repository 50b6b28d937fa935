/*
 * Sets up the single Qt application and the main-window fixture shared by the GUI tests. A global
 * gtest environment creates the QApplication when the tests run, choosing the offscreen platform
 * unless one is already set, and destroys it afterwards. Each MainWindowTest copies the four
 * language files into its temporary home and makes that the program directory; open_window then
 * builds a main window there, sends prompts to the scripted prompt and loads the start language.
 * TearDown destroys the window and clears the prompt and progress hooks.
 */
#include "gui_fixture.h"

#include <cstdlib>

#include "core/i18n/message_catalogue.h"

namespace hydrales::test {
namespace {

// One application for the whole test program, made when the tests run (not when ctest lists
// them).
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
        QApplication::setApplicationName(QStringLiteral("Hydrochimie hydrales"));
    }
    void TearDown() override { app_.reset(); }

  private:
    // QApplication keeps references to argc and argv, so they are members that live as long as
    // app_.
    int argc_ = 1;
    char name_[16] = "test_gui";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// Registered during static initialisation; gtest takes ownership of the environment.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

std::filesystem::path built_bin_dir() {
    return std::filesystem::path(HYDRALES_BINARY_DIR) / "bin";
}

void copy_language_files(const std::filesystem::path& to) {
    for (const char* code : {"fr", "en", "de", "es"}) {
        const std::string name = std::string("Hydrale_lng.") + code + ".txt";
        std::filesystem::copy_file(built_bin_dir() / name, to / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

void MainWindowTest::SetUp() {
    copy_language_files(home.path());
    set_program_dir(home.path());
    set_with_numbers(false);
}

void MainWindowTest::TearDown() {
    window.reset();
    set_user_prompt(nullptr);
    set_progress(nullptr);
}

gui::MainWindow& MainWindowTest::open_window() {
    window = std::make_unique<gui::MainWindow>(home.path());
    set_user_prompt(&prompt);
    window->load_start_language();
    return *window;
}

QAction* MainWindowTest::action(const char* name) {
    auto* a = window->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
}

}  // namespace hydrales::test
