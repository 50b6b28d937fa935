// The Options menu commands that change the spreadsheet preference or end its processes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/app/options.h"
#include "core/app/user_prompt.h"
#include "core/external/processes.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

using Sheet = Settings::Spreadsheet;

TEST(SpreadsheetPreferenceTest, ChoiceSetsProgramAndLibraryTogether) {
    Settings s;
    choose_spreadsheet(s, Sheet::Excel);
    EXPECT_EQ(s.spreadsheet(), Sheet::Excel);
    EXPECT_EQ(s.librairie, "librairie Excel");
    set_text_only(s, true);
    EXPECT_EQ(s.spreadsheet(), Sheet::TextOnly);
    EXPECT_EQ(s.tableur, "Texte");
    EXPECT_EQ(s.librairie, "librairie texte");
    set_text_only(s, false);  // leaving text-only mode makes Excel the preferred program
    EXPECT_EQ(s.spreadsheet(), Sheet::Excel);
    choose_spreadsheet(s, Sheet::OpenLibreOffice);
    EXPECT_EQ(s.librairie, "librairie OpenLibreOffice");
    EXPECT_STREQ(spreadsheet_process_name(s), "soffice");
}

// Child processes started under a unique program name, so that the tests never see or end any
// other process of the user.
class UserProcessesTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    std::string name = "hydp" + std::to_string(::getpid());
    std::vector<pid_t> children;
    int feed[2] = {-1, -1};  // the children wait on a read from this pipe, without a grandchild

    void SetUp() override { ASSERT_EQ(::pipe(feed), 0); }

    pid_t start(const char* script) {
        const auto exe = dir / name;
        if (!std::filesystem::exists(exe)) std::filesystem::copy_file("/bin/sh", exe);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(feed[0], 0);
            ::close(feed[1]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl(exe.c_str(), name.c_str(), "-c", script, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        children.push_back(pid);
        // Wait until the shell has set up its signal handling.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return pid;
    }
    void TearDown() override {
        for (pid_t pid : children) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ::close(feed[0]);
        ::close(feed[1]);
    }
};

TEST_F(UserProcessesTest, FindsOnlyProcessesOfThatName) {
    const pid_t a = start("read x");
    const pid_t b = start("read x");
    auto found = find_user_processes(name);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<pid_t>{std::min(a, b), std::max(a, b)}));
    EXPECT_TRUE(find_user_processes(name + "x").empty());
    EXPECT_EQ(find_user_processes(name + ".exe").size(), 2u);  // an extension is ignored
    EXPECT_TRUE(find_user_processes("").empty());
}

TEST_F(UserProcessesTest, StubbornProcessIsReportedInsteadOfLoopingForEver) {
    const pid_t polite = start("read x");
    const pid_t stubborn = start("trap '' TERM; read x");
    const auto report = terminate_processes({polite, stubborn}, std::chrono::milliseconds(500));
    EXPECT_EQ(report.ended, std::vector<pid_t>{polite});
    EXPECT_EQ(report.still_running, std::vector<pid_t>{stubborn});
}

TEST(TerminateSpreadsheetProcessesTest, NoProcessSaysSoWithoutAsking) {
    ScriptedPrompt prompt;
    set_user_prompt(&prompt);
    Settings s;
    choose_spreadsheet(s, Sheet::Excel);
    // A Linux desktop runs no process named EXCEL unless Wine does; skip in that case.
    if (!find_user_processes("EXCEL").empty()) GTEST_SKIP() << "an EXCEL process is running";
    terminer_processus_tableur(s);
    EXPECT_TRUE(prompt.questions.empty());
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"Pas de processus EXCEL en court"});
    set_user_prompt(nullptr);
}

}  // namespace
}  // namespace hydrales
