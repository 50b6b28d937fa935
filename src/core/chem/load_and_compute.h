#pragma once
// Reading a dataset file fills the table and then computes every analysis, as opening a file
// does in the program.
#include <filesystem>

#include "core/chem/compute_pass.h"
#include "core/exchange/dataset_file.h"

namespace hydrales {

/// What a read followed by the compute pass gave.
struct LoadResult {
    ReadResult read;
    ComputeSummary summary;  ///< not run when the read failed
    explicit operator bool() const { return read.ok; }
};

/// Reads a dataset file into doc and, when the read succeeded, runs the compute pass over the
/// table (as a pass after a file reading, with the reading time for the summary). On a failed
/// read doc is untouched and nothing is computed.
LoadResult load_and_compute(const std::filesystem::path& path, Dataset& doc, ReadMode mode,
                            const IonTable& ions, const ConstantTable& constants,
                            ComputeOptions options, const ReadOptions& read_options = {});

/// The constants the pass uses when no thermodynamic database has been read: the carbonate
/// constants and the built-in minerals.
ConstantTable builtin_constant_table();

}  // namespace hydrales
