/*
 * Ties the file reader to the compute pass: the file is read into doc, and only when that succeeds
 * does recalcule run over the read table, with options marked as a pass after a file read.
 */
#include "core/chem/load_and_compute.h"

#include <chrono>

#include "core/chem/constant_table.h"

namespace hydrales {

LoadResult load_and_compute(const std::filesystem::path& path, Dataset& doc, ReadMode mode,
                            const IonTable& ions, const ConstantTable& constants,
                            ComputeOptions options, const ReadOptions& read_options) {
    LoadResult result;
    // The clock is read before the read and stopped before recalcule, so read_seconds covers the
    // read alone.
    const auto start = std::chrono::steady_clock::now();
    result.read = read_dataset(path, doc, mode, read_options);
    // On failure summary stays default-constructed.
    if (!result.read.ok) return result;
    // options is a by-value copy, so the caller's options are left unchanged.
    options.after_file_read = true;
    options.read_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.summary = recalcule(doc.table, ions, constants, options);
    return result;
}

ConstantTable builtin_constant_table() {
    ConstantTable constants;
    constants.add_builtin_mineral_rows();
    return constants;
}

}  // namespace hydrales
