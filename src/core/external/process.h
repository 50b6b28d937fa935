#pragma once
// Starting outside programs (editors, PHREEQC, viewers) with an argument list, never through a
// shell, so that file names with spaces or quotes are passed as they are.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hydrales {

struct ProcessResult {
    bool started = false;      ///< false when the program could not be started
    int exit_code = -1;        ///< the exit status when waited for and ended normally
    std::string error;         ///< why it could not be started, or how it ended abnormally
};

/// Starts program (looked up on PATH when it has no '/') with the arguments, in working_dir
/// when given; waits for its end when `wait` is true.
ProcessResult run_program(const std::string& program, const std::vector<std::string>& args,
                          bool wait, const std::filesystem::path& working_dir = {});

/// Installs what runs before any outside program is started (the main window writes its
/// recovery copy there, since an outside program may take the machine down with it).
void set_before_program_start_hook(std::function<void()> hook);

/// Tells whether a program can be found (a path to an executable, or a name on PATH).
bool program_available(const std::string& program);

/// Something that opens a text file for the user: the GUI may install the desktop's own opener.
using FileOpener = std::function<bool(const std::filesystem::path&)>;
void set_file_opener(FileOpener opener);

/// Opens a text file in the user's editor: the installed opener, else $VISUAL, then $EDITOR,
/// then xdg-open. Returns false (and the reason in `error`) when nothing could open it.
bool blocnote(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace hydrales
