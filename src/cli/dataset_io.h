#pragma once
// Reading and writing documents by file extension, shared by convert and append.
#include <filesystem>
#include <iosfwd>
#include <string>

#include "core/exchange/dataset_file.h"
#include "core/exchange/sheet_import.h"

namespace hydrales::cli {

/// The output formats the command line writes.
enum class OutputFormat { Dataset, TabText, Csv, Unknown };

/// The format named by a file's extension (case ignored).
OutputFormat output_format(const std::filesystem::path& path);

/// A fresh document with the standard columns and the program folder's extra columns.
Dataset fresh_dataset();

/// Reads IN as a dataset (either layout), or a text or CSV file through the text import with
/// `text_options`; prints the message to err and returns false on failure.
bool read_input(const std::string& path, Dataset& doc, ReadMode mode, std::ostream& err,
                const ImportOptions& text_options = {});

/// Writes the document in the format of the path's extension; prints the reason and returns
/// false on failure (an old file is left as it was).
bool write_output(const std::filesystem::path& path, const Dataset& doc, std::ostream& err);

}  // namespace hydrales::cli
