#pragma once
// Spreadsheet workbooks read and written natively: Office Open XML (.xlsx) and OpenDocument
// (.ods) packages through libzip and pugixml, legacy Excel (.xls) through FreeXL. A workbook is
// always read from a fresh temporary copy, so that a file the user still has open in a
// spreadsheet program, or edited since the last import, is read as it is on disk now.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/exchange/sheet_grid.h"

namespace hydrales {

/// A workbook could not be read or written; what() names the file and says why.
class WorkbookError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The workbook formats, as named by a file's extension.
enum class WorkbookFormat { Xlsx, Ods, Xls, Unknown };

/// The format of a path's extension (".xlsx", ".xlsm", ".ods", ".xls"; case ignored).
WorkbookFormat workbook_format(const std::filesystem::path& path);

/// Tells whether the path names a workbook the program reads.
inline bool is_workbook_path(const std::filesystem::path& path) {
    return workbook_format(path) != WorkbookFormat::Unknown;
}

/// Reads a workbook held in memory; the format comes from the content (a zip package or an
/// OLE2 compound file), never from the name, which only appears in messages. Cells hold the
/// text the sheet shows: numbers in their display format (without thousands separators),
/// dates as day/month/year, merged areas in their first cell only. Throws WorkbookError.
MemoryWorkbook read_workbook_bytes(std::string_view bytes, const std::string& name);

/// Copies the workbook to a fresh temporary file, reads it, deletes the copy. Throws
/// WorkbookError (missing or unreadable file, copy impossible, damaged or foreign content,
/// password protection).
MemoryWorkbook open_workbook(const std::filesystem::path& path);

/// The bytes of an .xlsx package holding the workbook's sheets: cells that read as plain
/// numbers are written as numbers, every other non-empty cell as text.
std::string xlsx_bytes(const MemoryWorkbook& book);
/// The bytes of an .ods package holding the workbook's sheets, cells as for xlsx_bytes.
std::string ods_bytes(const MemoryWorkbook& book);

/// Writes the workbook as .xlsx or .ods (by extension) through a temporary file renamed over
/// path; throws WorkbookError and leaves any old file untouched on failure.
void save_workbook(const std::filesystem::path& path, const MemoryWorkbook& book);

/// Parses a cell text that is a plain number ('.' or ',' as decimal mark, surrounding spaces
/// allowed, nothing else); false for anything else ("<0.5", "12 mg", "1.234,5").
bool plain_cell_number(std::string_view text, double& value);

}  // namespace hydrales
