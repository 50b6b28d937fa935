/*
 * Decides and caches the one folder where the program keeps its files, with a temporary-folder
 * helper. program_dir() resolves it lazily on its first call. It first takes share/hydrales beside
 * the executable's parent as the bundle when that exists. Then resolve_program_dir picks
 * $HYDRALES_HOME, a writable executable folder or a per-user data folder, copying missing language
 * files into the first and last of these. The result stays in g_program_dir for the rest of the
 * process unless set_program_dir replaces it for all later calls.
 */
#include "core/app/program_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <system_error>

namespace hydrales {
namespace {

// Empty until program_dir() or set_program_dir() fills it.
std::optional<std::filesystem::path> g_program_dir;

bool is_writable_dir(const std::filesystem::path& d) {
    std::error_code ec;
    // A missing path fails is_directory first; access() with W_OK then checks write permission for
    // the running user.
    return std::filesystem::is_directory(d, ec) && ::access(d.c_str(), W_OK) == 0;
}

// Copies the bundled language files that the folder lacks (a user's edited file stays).
void copy_bundle(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    if (from.empty() || !std::filesystem::is_directory(from, ec)) return;
    for (const auto& entry : std::filesystem::directory_iterator(from, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        // Only files whose name begins with "Hydrale_lng." are copied.
        if (entry.path().filename().string().rfind("Hydrale_lng.", 0) != 0) continue;
        const auto target = to / entry.path().filename();
        // An existing target is never overwritten, and copy errors are dropped through ec.
        if (!std::filesystem::exists(target, ec))
            std::filesystem::copy_file(entry.path(), target, ec);
    }
}

}  // namespace

std::filesystem::path executable_dir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When /proc/self/exe cannot be read, the current working folder stands in.
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

std::filesystem::path resolve_program_dir(const std::filesystem::path& exe_dir,
                                          const std::filesystem::path& bundle_dir) {
    std::error_code ec;
    if (const char* home = std::getenv("HYDRALES_HOME"); home && *home) {
        std::filesystem::path p(home);
        std::filesystem::create_directories(p, ec);
        copy_bundle(bundle_dir, p);
        return p;
    }
    // No bundle files are copied in this case; the folder is used as it is.
    if (is_writable_dir(exe_dir)) return exe_dir;
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        base = std::filesystem::path(h) / ".local" / "share";
    } else {
        // With neither variable set, the per-user folder sits under the system temporary folder.
        base = temp_dir();
    }
    const auto dir = base / "hydrales";
    std::filesystem::create_directories(dir, ec);
    copy_bundle(bundle_dir, dir);
    return dir;
}

const std::filesystem::path& program_dir() {
    if (!g_program_dir) {
        const auto exe = executable_dir();
        // An installed program keeps its language files in share/hydrales; a build tree next to
        // the executable.
        std::error_code ec;
        // For an executable in /usr/bin this is /usr/bin/../share/hydrales.
        const auto share = exe / ".." / "share" / "hydrales";
        g_program_dir =
            resolve_program_dir(exe, std::filesystem::is_directory(share, ec) ? share : exe);
    }
    return *g_program_dir;
}

void set_program_dir(const std::filesystem::path& dir) {
    g_program_dir = dir;
}

std::filesystem::path temp_dir() {
    std::error_code ec;
    auto t = std::filesystem::temp_directory_path(ec);
    // On failure or an empty result, ProgramDir stands in.
    if (ec || t.empty()) return program_dir();
    return t;
}

}  // namespace hydrales
