/*
 * Finds the current user's live processes whose program name matches, by reading /proc, and ends
 * them with a single SIGTERM followed by a bounded wait. Both paths share has_ended, which counts
 * zombies as ended, so a process waiting to be reaped by its parent is neither listed nor reported
 * as still running. Names on both sides go through program_stem, which strips the directories and
 * the extension, so a name given with or without a path or suffix matches the same process.
 */
#include "core/external/processes.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>

#include "core/text/strings.h"

namespace hydrales {
namespace {

// The bare program name: the last part of a Unix or Windows path, without its extension.
std::string program_stem(std::string_view path) {
    // For example, "C:\\Wine\\EXCEL.EXE" gives "excel"; the dot > 0 test keeps a name such as
    // ".hidden" whole.
    const auto slash = path.find_last_of("/\\");
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    const auto dot = path.rfind('.');
    if (dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
    return lower_latin(path);
}

std::string read_small_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> names_of(const std::filesystem::path& proc) {
    std::vector<std::string> names;
    // Three sources are tried: the kernel cuts comm short at 15 characters, a process can rewrite
    // its cmdline, and exe may not be readable.
    std::string comm = read_small_file(proc / "comm");
    while (!comm.empty() && (comm.back() == '\n' || comm.back() == '\r')) comm.pop_back();
    if (!comm.empty()) names.push_back(program_stem(comm));
    const std::string cmdline = read_small_file(proc / "cmdline");
    // cmdline separates the arguments with NUL bytes, so argv[0] runs up to the first one.
    const std::string argv0 = cmdline.substr(0, cmdline.find('\0'));
    if (!argv0.empty()) names.push_back(program_stem(argv0));
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink(proc / "exe", ec);
    if (!ec) names.push_back(program_stem(exe.filename().string()));
    return names;
}

// A process that has exited but not yet been reaped by its parent has ended all the same.
bool has_ended(pid_t pid) {
    // ESRCH means the pid no longer exists; any other result of kill, EPERM for example, falls
    // through to the /proc state.
    if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    const std::string stat = read_small_file("/proc/" + std::to_string(pid) + "/stat");
    // The state letter follows ") " after the command name, which may itself contain ')', hence
    // the last one is taken: "42 (a)b) Z ..." gives 'Z'.
    const auto paren = stat.rfind(')');
    return paren != std::string::npos && paren + 2 < stat.size() &&
           (stat[paren + 2] == 'Z' || stat[paren + 2] == 'X');
}

}  // namespace

std::vector<pid_t> find_user_processes(std::string_view name) {
    std::vector<pid_t> found;
    const std::string wanted = program_stem(name);
    if (wanted.empty()) return found;
    const uid_t me = ::getuid();
    const pid_t self = ::getpid();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string dir = entry.path().filename().string();
        pid_t pid = 0;
        const auto [end, err] = std::from_chars(dir.data(), dir.data() + dir.size(), pid);
        // Only entries named wholly with digits are processes; "self" or "1x" are skipped.
        if (err != std::errc() || end != dir.data() + dir.size() || pid == self) continue;
        struct stat st {};
        // Ownership is taken from the owner of the /proc entry.
        if (::stat(entry.path().c_str(), &st) != 0 || st.st_uid != me) continue;
        if (has_ended(pid)) continue;
        for (const auto& n : names_of(entry.path())) {
            if (n == wanted) {
                found.push_back(pid);
                break;
            }
        }
    }
    return found;
}

TerminationReport terminate_processes(const std::vector<pid_t>& pids,
                                      std::chrono::milliseconds wait) {
    TerminationReport report;
    std::vector<pid_t> pending;
    for (pid_t pid : pids) {
        // A pid of 0 or below would signal a process group, and this process is never targeted.
        if (pid <= 0 || pid == ::getpid()) continue;
        // A process already gone counts as ended without any wait; one whose signal was refused
        // still joins the wait list.
        if (::kill(pid, SIGTERM) != 0 && errno == ESRCH) {
            report.ended.push_back(pid);
            continue;
        }
        pending.push_back(pid);
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // Checked at least once even when `wait` is zero, then every 20 ms until all have ended or the
    // deadline passes.
    while (!pending.empty()) {
        std::vector<pid_t> left;
        for (pid_t pid : pending) (has_ended(pid) ? report.ended : left).push_back(pid);
        pending.swap(left);
        if (pending.empty() || std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    report.still_running = pending;
    return report;
}

}  // namespace hydrales
