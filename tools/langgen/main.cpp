// Writes the four built-in language files from the message table:
//   hydrales-langgen TABLE OUTDIR
// Each file is Windows-1252 with CR LF lines; text line k holds message k. A malformed table
// stops the build with the line and the fault.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "core/i18n/message_table.h"
#include "core/text/files.h"

int main(int argc, char** argv) {
    using namespace hydrales;
    if (argc != 3) {
        std::cerr << "usage: hydrales-langgen TABLE OUTDIR\n";
        return 2;
    }
    try {
        const MessageTable table = read_message_table(argv[1]);
        const std::filesystem::path out_dir = argv[2];
        std::filesystem::create_directories(out_dir);
        for (int l = 0; l < static_cast<int>(kLanguageCodes.size()); ++l) {
            const auto path = out_dir / (std::string("Hydrale_lng.") + kLanguageCodes[l] + ".txt");
            const std::string bytes = join_cp1252_lines(builtin_language_lines(table, l));
            // Leave an unchanged file alone so that its time stamp does not trigger rebuilds.
            std::error_code ec;
            if (std::filesystem::exists(path, ec) && read_file_bytes(path) == bytes) continue;
            write_file_atomic(path, bytes);
        }
    } catch (const std::exception& e) {
        std::cerr << "hydrales-langgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
