#pragma once
// The progress bar of long subcommands: one line on a terminal's stderr, redrawn in place, and
// nothing at all when stderr is a file or a pipe (scripts and logs get no control characters).
#include <iosfwd>
#include <string>

#include "core/app/user_prompt.h"

namespace hydrales::cli {

/// Returns the bar line for done of total: "[####......]  40 %" with `width` cells.
std::string progress_bar_line(long done, long total, int width = 40);

/// Draws the bar on `out` while it is installed as the process's Progress (draws only when the
/// percentage changes); the line is cleared when the bar is removed.
class TerminalProgressBar : public Progress {
  public:
    /// Installs the bar when `enabled` (the caller tells whether `out` is a terminal).
    TerminalProgressBar(std::ostream& out, bool enabled);
    ~TerminalProgressBar() override;
    TerminalProgressBar(const TerminalProgressBar&) = delete;
    TerminalProgressBar& operator=(const TerminalProgressBar&) = delete;

    void set_fraction(long done, long total) override;

  private:
    std::ostream& out_;
    bool enabled_;
    bool drawn_ = false;
    int last_percent_ = -1;
    Progress* previous_ = nullptr;
};

/// Tells whether the process's stderr is a terminal.
bool stderr_is_terminal();

}  // namespace hydrales::cli
