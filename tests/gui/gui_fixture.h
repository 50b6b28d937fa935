#pragma once
// A QApplication for the GUI tests (offscreen) and a main window over a fresh ProgramDir that
// holds the program's real language files.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <memory>

#include "core/app/program_dir.h"
#include "core/app/user_prompt.h"
#include "gui/main_window.h"
#include "support/test_support.h"

namespace hydrales::test {

/// The folder of the built program and its generated language files.
std::filesystem::path built_bin_dir();
/// Copies the four built-in language files into a folder.
void copy_language_files(const std::filesystem::path& to);

/// A ProgramDir with the language files; the window is made on demand (after a test has put
/// its own settings file in place).
class MainWindowTest : public ::testing::Test {
  protected:
    TempDir home;
    ScriptedPrompt prompt;
    std::unique_ptr<gui::MainWindow> window;

    void SetUp() override;
    void TearDown() override;
    /// Creates the window, makes the scripted prompt the process's prompt, loads the language.
    gui::MainWindow& open_window();
    /// The action of the window with this object name (fails the test when missing).
    QAction* action(const char* name);
};

}  // namespace hydrales::test
