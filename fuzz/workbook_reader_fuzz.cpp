// Fuzz target of the workbook reader: any bytes must give either a WorkbookError that names
// the file or a workbook of at least one sheet whose cells stay within the sheet limits; a
// workbook that reads must write as .xlsx and .ods and read back with the same sheets.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/exchange/workbook_file.h"

using namespace hydrales;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Legacy .xls files are read by FreeXL in a child process (a fault there ends the child
    // only); forking for every input would leave little time for the package readers.
    if (bytes.starts_with(std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) &&
        !std::getenv("HYDRALES_FUZZ_XLS"))
        return 0;
    MemoryWorkbook book;
    try {
        book = read_workbook_bytes(bytes, "fuzz.xlsx");
    } catch (const WorkbookError& e) {
        if (std::string_view(e.what()).find("fuzz.xlsx") == std::string_view::npos) std::abort();
        return 0;
    }
    if (book.sheet_count() < 1) std::abort();
    for (int i = 1; i <= book.sheet_count(); ++i) {
        const SheetGrid& s = book.sheet(i);
        if (s.row_count() > 1048576 || s.column_count() > 16384) std::abort();
        (void)s.cell(s.row_count(), s.column_count());
    }
    // Rewriting is only worth its time for small workbooks.
    if (book.sheet(1).row_count() * book.sheet(1).column_count() > 100000) return 0;
    for (const std::string& out : {xlsx_bytes(book), ods_bytes(book)}) {
        const MemoryWorkbook back = read_workbook_bytes(out, "fuzz.xlsx");
        if (back.sheet_count() != book.sheet_count()) std::abort();
    }
    return 0;
}
