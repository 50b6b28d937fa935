#pragma once
// Finding and ending the user's own processes of an outside program (the spreadsheet programs
// that automation may leave behind).
#include <chrono>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace hydrales {

/// The processes of the current user whose executable name is `name`, compared without case and
/// without an extension such as ".exe" or ".bin" ("soffice" finds "soffice.bin", "EXCEL" finds
/// "EXCEL.EXE" run through Wine). This process itself is never listed.
std::vector<pid_t> find_user_processes(std::string_view name);

/// What became of the processes asked to end.
struct TerminationReport {
    std::vector<pid_t> ended;
    std::vector<pid_t> still_running;  ///< did not end within the wait
};

/// Asks each process once to end (SIGTERM) and waits up to `wait` for them all; a process that
/// ignores the request is reported, never asked again in a loop.
TerminationReport terminate_processes(const std::vector<pid_t>& pids,
                                      std::chrono::milliseconds wait);

}  // namespace hydrales
