/*
 * Draws a one-line text progress bar on a stream while the bar is installed as the process-wide
 * Progress, and reports whether stderr is a terminal so that callers can decide whether to enable
 * the bar. The constructor saves the Progress that was installed before and installs the bar in
 * its place. The destructor puts the saved one back and erases the drawn line. set_fraction
 * redraws the whole line after a carriage return, but only when the whole percentage changes.
 */
#include "cli/progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <ostream>

namespace hydrales::cli {

std::string progress_bar_line(long done, long total, int width) {
    width = std::max(width, 1);
    const long t = std::max(total, 1L);
    // Total is raised to at least 1 and done is clamped into 0..t, so a zero total or an overshoot
    // still gives exactly width cells. For example, 3 of 8 with width 40 gives 3*100/8 = 37 % and
    // 3*40/8 = 15 filled cells.
    const long d = std::clamp(done, 0L, t);
    const int percent = static_cast<int>(d * 100 / t);
    const int filled = static_cast<int>(d * width / t);
    std::string line = "[";
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(width - filled), '.');
    line += "] ";
    const std::string p = std::to_string(percent);
    // The percentage is padded to three characters, so "7" becomes "  7" and the line keeps the
    // same length from 0 to 100.
    line.append(3 - std::min<std::size_t>(3, p.size()), ' ');
    line += p + " %";
    return line;
}

TerminalProgressBar::TerminalProgressBar(std::ostream& out, bool enabled)
    : out_(out), enabled_(enabled) {
    if (!enabled_) return;
    previous_ = &progress();
    set_progress(this);
}

TerminalProgressBar::~TerminalProgressBar() {
    if (!enabled_) return;
    // When the saved Progress is this bar itself, nullptr is installed so that nothing is left
    // pointing at the destroyed bar.
    set_progress(previous_ == this ? nullptr : previous_);
    if (drawn_) out_ << "\r\x1b[K" << std::flush;  // the summary lines follow on a clean line
}

void TerminalProgressBar::set_fraction(long done, long total) {
    if (!enabled_ || total <= 0) return;
    const int percent = static_cast<int>(std::clamp(done, 0L, total) * 100 / total);
    // last_percent_ starts at -1, so the first call with a positive total always draws.
    if (percent == last_percent_) return;
    last_percent_ = percent;
    drawn_ = true;
    out_ << '\r' << progress_bar_line(done, total) << std::flush;
}

bool stderr_is_terminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

}  // namespace hydrales::cli
