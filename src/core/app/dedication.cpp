#include "core/app/dedication.h"

#include <system_error>

#include "core/text/encoding.h"
#include "core/text/files.h"

namespace hydrales {

std::optional<std::string> read_dedication(const std::filesystem::path& program_dir) {
    const auto path = program_dir / kDedicationFileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::vector<std::string> lines;
    try {
        lines = read_cp1252_lines(path);
    } catch (const FileError&) {
        return std::nullopt;  // an unreadable dedication only hides the label
    }
    // Position 3 counts from 1, as the file's authors count characters.
    if (lines.empty() || lines[0].size() < 4 || lines[0].compare(2, 2, "di") != 0)
        return std::nullopt;
    std::string text;
    for (std::size_t i = 0; i < lines.size() && i < 3; ++i) {
        if (i) text += '\n';
        text += lines[i];
    }
    return text;
}

}  // namespace hydrales
