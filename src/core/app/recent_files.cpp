/*
 * Keeps the five-slot recently-used list in memory and mirrors it to its list file after each
 * change. load() rebuilds the slots from the file and rewrites it. add() moves or inserts a path
 * at slot 0 and rewrites the file, keeping only files that exist. Both go through save(), which
 * writes atomically and shows a write failure instead of throwing. display_path, title_limit and
 * document_from_arguments are free helpers for showing paths and reading the command line.
 */
#include "core/app/recent_files.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "core/app/user_prompt.h"
#include "core/text/files.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

bool file_exists(const std::string& p) {
    std::error_code ec;
    // An empty path is never an entry, and directories do not count.
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

}  // namespace

void RecentFiles::load() {
    entries_.fill({});
    std::vector<std::string> lines;
    try {
        // A missing file gives an empty list, and save() below then creates it with five empty
        // lines.
        if (std::filesystem::exists(file_)) lines = read_cp1252_lines(file_);
    } catch (const FileError&) {
        lines.clear();  // an unreadable list only costs the menu entries
    }
    std::size_t n = 0;
    for (const auto& line : lines) {
        const std::string p = trim(line);
        // Checked before the existence test, so reading stops as soon as five entries are kept.
        if (n == kSize) break;
        if (!file_exists(p)) continue;
        // Only the n slots filled so far are searched, so a repeated path keeps its first place.
        if (std::find(entries_.begin(), entries_.begin() + static_cast<long>(n), p) !=
            entries_.begin() + static_cast<long>(n))
            continue;
        entries_[n++] = p;
    }
    save(false);
}

bool RecentFiles::add(const std::string& path) {
    // When the list file exists, a path found in any slot leaves both the list and the file
    // untouched.
    if (std::filesystem::exists(file_) &&
        std::find(entries_.begin(), entries_.end(), path) != entries_.end())
        return false;
    if (entries_[0] == path) return false;
    // A path listed in memory but not in the file is moved to the head, never doubled.
    auto it = std::find(entries_.begin(), entries_.end(), path);
    if (it != entries_.end()) {
        // Rotating [begin, it+1) brings the found entry to slot 0 and moves the entries before it
        // down one place.
        std::rotate(entries_.begin(), it, it + 1);
    } else {
        // Moves every slot down one and drops slot 4: a, b, c, d, e becomes new, a, b, c, d.
        std::rotate(entries_.rbegin(), entries_.rbegin() + 1, entries_.rend());
        entries_[0] = path;
    }
    save(true);
    return true;
}

void RecentFiles::save(bool only_existing) {
    std::vector<std::string> lines;
    if (only_existing) {
        // Existing entries are packed to the front in order and free slots stay empty at the end;
        // all five lines are always written.
        std::array<std::string, kSize> kept;
        std::size_t n = 0;
        for (const auto& e : entries_)
            if (file_exists(e)) kept[n++] = e;
        entries_ = kept;
    }
    for (const auto& e : entries_) lines.push_back(e);
    try {
        write_cp1252_lines_atomic(file_, lines);
    } catch (const FileError& e) {
        user_prompt().show_message(e.what());
    }
}

std::string display_path(const std::string& path, std::size_t limit) {
    const std::string p = trim(path);
    if (!file_exists(p)) return {};
    if (p.size() <= limit) return p;
    const bool windows_style = p.find('\\') != std::string::npos && p.find('/') == std::string::npos;
    const std::size_t cut = p.find_last_of(windows_style ? "\\" : "/");
    const std::string name = cut == std::string::npos ? p : p.substr(cut + 1);
    // With limit 10, "/home/user/data/x.hyd" becomes "/ho.../x.hyd"; the backslash form is used
    // only when the path has backslashes and no slash.
    return p.substr(0, 3) + (windows_style ? "...\\" : ".../") + name;
}

std::size_t title_limit(int window_width, int label_left, int label_width) {
    // With width 1000, left 100 and label 100, the free width is 800/4 = 200; any result below 100
    // gives 100.
    const int free_width = (window_width - label_left - label_width) / 4;
    return static_cast<std::size_t>(std::max(100, free_width));
}

std::string document_from_arguments(int argc, const char* const* argv) {
    if (argc < 2 || !argv[1]) return {};
    std::string p = trim(argv[1]);
    // Quotes are removed only when both ends hold one, and the inside is trimmed again.
    if (p.size() >= 2 && p.front() == '"' && p.back() == '"') p = trim(p.substr(1, p.size() - 2));
    if (p.find("z_exe.hyd") != std::string::npos) return "z_exe.hyd";
    return p;
}

}  // namespace hydrales
