#pragma once
// The compute pass on the command line: options from flags, the pass after every read, the
// balance summary on stderr.
#include <iosfwd>
#include <string>
#include <vector>

#include "core/chem/compute_options.h"
#include "core/exchange/dataset_file.h"
#include "core/exchange/sheet_import.h"

namespace hydrales::cli {

/// Usage lines of the compute-pass flags, for the subcommands that take them.
extern const char* const kComputeFlagsUsage;

/// Takes a compute-pass flag at args[i] (advancing i past its value); returns 1 when taken,
/// 0 when args[i] is not such a flag, -1 after printing a usage error to err.
int take_compute_flag(const std::vector<std::string>& args, std::size_t& i, ComputeOptions& options,
                      std::ostream& err);

/// Runs the compute pass over the document's table and prints the balance summary (or why
/// nothing was computed) to err; false when the pass could not compute every analysis.
bool compute_document(Dataset& doc, const ComputeOptions& options, std::ostream& err);

/// Reads IN as a dataset (or a text or CSV file with `text_options`) and computes it, as
/// opening a file does; prints messages to err and returns false when the file could not be
/// read or the pass failed.
bool read_and_compute(const std::string& path, Dataset& doc, ReadMode mode,
                      const ComputeOptions& options, std::ostream& err,
                      const ImportOptions& text_options = {});

/// Reads IN as read_and_compute does but keeps the balance summary to itself: for the commands
/// whose output is a picture or a table of something else (render, zones). Read failures are
/// printed to err and give false; the pass's own verdict does not stop the command.
bool read_and_compute_quietly(const std::string& path, Dataset& doc, std::ostream& err);

}  // namespace hydrales::cli
