#pragma once
// Where the program keeps its files: ProgramDir (settings, lists, language files) and TempDir.
#include <filesystem>

namespace hydrales {

/// The folder of the running executable.
std::filesystem::path executable_dir();

/// Resolves ProgramDir: $HYDRALES_HOME when set (created if needed); otherwise the executable's
/// folder when it is writable; otherwise $XDG_DATA_HOME/hydrales (or ~/.local/share/hydrales),
/// created on first use. The bundled language files of `bundle_dir` that the chosen folder lacks
/// are copied into $HYDRALES_HOME and the per-user folder.
std::filesystem::path resolve_program_dir(const std::filesystem::path& exe_dir,
                                          const std::filesystem::path& bundle_dir);

/// The ProgramDir of this process (resolved once from the executable's folder).
const std::filesystem::path& program_dir();
/// Overrides the ProgramDir of this process (tests, the command line's --home).
void set_program_dir(const std::filesystem::path& dir);

/// The system temporary folder.
std::filesystem::path temp_dir();

}  // namespace hydrales
