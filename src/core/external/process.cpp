/*
 * Starts outside programs through posix_spawnp with an explicit argument vector, then either waits
 * for their exit status or leaves them detached. Three shared globals tie the calls together: the
 * before-start hook runs ahead of each spawn, blocnote tries the file opener first, and the pids
 * of detached programs are reaped at the start of each later run_program. blocnote falls back from
 * the opener to $VISUAL, then $EDITOR, then xdg-open, each started detached through run_program.
 */
#include "core/external/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/text/strings.h"

extern char** environ;

namespace hydrales {
namespace {

FileOpener g_opener;
std::function<void()> g_before_start;
std::vector<pid_t> g_detached;

// Collects the programs started without waiting that have ended, so none lingers as a zombie.
void reap_detached() {
    // waitpid with WNOHANG returns 0 while the child still runs, its pid once reaped and -1 on
    // error; every non-zero answer drops the pid, so an unknown pid does not stay listed.
    std::erase_if(g_detached, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
}

}  // namespace

ProcessResult run_program(const std::string& program, const std::vector<std::string>& args,
                          bool wait, const std::filesystem::path& working_dir) {
    ProcessResult result;
    if (g_before_start) g_before_start();
    reap_detached();
    std::vector<std::string> argv_s;
    argv_s.push_back(program);
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of argv_s, which must outlive the spawn call.
    for (auto& a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 29))
    // On older C libraries the chdir action is not compiled in, and working_dir is then ignored.
    if (!working_dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, working_dir.c_str());
#endif
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // posix_spawnp returns the error number itself rather than setting errno.
        result.error = program + " : " + std::strerror(rc);
        return result;
    }
    result.started = true;
    if (!wait) {
        g_detached.push_back(pid);
        return result;
    }
    int status = 0;
    // The wait is retried when a signal interrupts it; on any other failure `started` stays true
    // and the error is set.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            result.error = std::strerror(errno);
            return result;
        }
    }
    if (WIFEXITED(status)) {
        result.exit_code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        // A program ended by a signal leaves exit_code at -1.
        result.error = program + " ended by signal " + std::to_string(WTERMSIG(status));
    }
    return result;
}

bool program_available(const std::string& program) {
    if (program.empty()) return false;
    if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    if (!path) return false;
    for (const auto& dir : split(path, ':')) {
        // An empty PATH entry stands for the current directory, so "/usr/bin::/bin" also tries
        // "./program".
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
    }
    return false;
}

void set_file_opener(FileOpener opener) { g_opener = std::move(opener); }

void set_before_program_start_hook(std::function<void()> hook) {
    g_before_start = std::move(hook);
}

bool blocnote(const std::filesystem::path& file, std::string* error) {
    // The desktop's opener starts a program too: the hook runs before it as well.
    if (g_opener && g_before_start) g_before_start();
    if (g_opener && g_opener(file)) return true;
    for (const char* var : {"VISUAL", "EDITOR"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        // The variable may carry options ("code -w"): split on spaces, no shell involved.
        std::vector<std::string> words;
        // For example, VISUAL="code -w" starts "code" with the arguments "-w" and the file name.
        for (auto& w : split(value, ' '))
            if (!w.empty()) words.push_back(w);
        if (words.empty()) continue;
        const std::string prog = words.front();
        words.erase(words.begin());
        words.push_back(file.string());
        // The program is started detached, so `started` means only that the spawn succeeded, not
        // that the editor accepted the file.
        if (run_program(prog, words, false).started) return true;
    }
    if (program_available("xdg-open") && run_program("xdg-open", {file.string()}, false).started)
        return true;
    if (error) *error = "no editor found for " + file.string() + " (set VISUAL or EDITOR)";
    return false;
}

}  // namespace hydrales
