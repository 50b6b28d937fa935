#pragma once
// What the workbook readers share: the refusals with their messages, numbers and dates as text,
// temporary copies. Internal to core/exchange.
#include <filesystem>
#include <string>
#include <string_view>

#include "core/exchange/workbook_file.h"

namespace hydrales::workbook_detail {

/// Throws a WorkbookError with the text.
[[noreturn]] void fail(const std::string& text);
/// Throws: the workbook is damaged or cut short, and why.
[[noreturn]] void damaged(const std::string& name, const std::string& why);
/// Throws: the workbook is protected by a password.
[[noreturn]] void protected_by_password(const std::string& name);
/// Throws: the file is not a workbook, and why.
[[noreturn]] void not_a_workbook(const std::string& name, const std::string& why);

/// A number as a spreadsheet's General format shows it, without grouping, '.' as decimal mark.
std::string general_number(double v);
/// An ISO "yyyy-mm-dd[Thh:mm[:ss]]" text as "dd/mm/yyyy[ hh:mm[:ss]]"; other texts unchanged.
std::string iso_date_text(std::string_view iso);

/// A unique path in the temporary folder with the given extension.
std::filesystem::path temporary_copy_path(std::string_view ext);

/// Removes a file on scope exit.
struct RemoveOnExit {
    std::filesystem::path path;
    ~RemoveOnExit();
};

/// Reads an OLE2 compound file: a legacy .xls workbook (FreeXL, in a child process), or an
/// Office Open XML workbook encrypted with a password (refused).
MemoryWorkbook read_ole2_bytes(std::string_view bytes, const std::string& name);

}  // namespace hydrales::workbook_detail
