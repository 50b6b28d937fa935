#pragma once
// The optional dedication shown on the main window.
#include <filesystem>
#include <optional>
#include <string>

namespace hydrales {

/// The dedication file name in ProgramDir.
inline constexpr const char* kDedicationFileName = "hydrales.~ded";

/// The dedication text: the first three lines of the file joined by line breaks, when the file
/// exists and its first line holds "di" at character position 3; nothing otherwise.
std::optional<std::string> read_dedication(const std::filesystem::path& program_dir);

}  // namespace hydrales
