#pragma once
// The workbook branch of the command line's readers.
#include <iosfwd>
#include <string>

#include "core/exchange/dataset.h"
#include "core/exchange/sheet_import.h"

namespace hydrales::cli {

/// Imports the sheet options.sheet_index of a workbook (.xlsx, .ods, .xls) into the document's
/// table (the document is left as it was when the import fails); prints the reason to err and
/// returns false on failure.
bool read_workbook_input(const std::string& path, Dataset& doc, const ImportOptions& options,
                         std::ostream& err);

}  // namespace hydrales::cli
