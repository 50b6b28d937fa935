// Legacy Excel workbooks (.xls, BIFF in an OLE2 compound file) read with FreeXL.
#include <freexl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/exchange/workbook_detail.h"
#include "core/text/files.h"

namespace hydrales::workbook_detail {
namespace {

// Searches for the name in UTF-16LE, the form in which OLE2 directory entries store names: each
// ASCII byte is followed by a zero byte, so "EncryptedPackage" becomes "E\0n\0c\0..." and can
// match anywhere in the raw container bytes.
bool holds_utf16_name(std::string_view bytes, std::string_view ascii) {
    std::string wide;
    for (char c : ascii) {
        wide += c;
        wide += '\0';
    }
    return bytes.find(wide) != std::string_view::npos;
}

MemoryWorkbook read_xls_file(const std::filesystem::path& path, const std::string& name) {
    const void* handle = nullptr;
    const int rc = freexl_open(path.c_str(), &handle);
    if (rc != FREEXL_OK) {
        // The handle may be set even when the open fails, so it is closed before the failure is
        // reported.
        if (handle) freexl_close(handle);
        // Only a missing file gets the cannot-be-read message; every other FreeXL code is reported
        // as damaged, with the code number.
        if (rc == FREEXL_FILE_NOT_FOUND) fail("Le fichier <" + name + "> ne se lit pas.");
        damaged(name, "format .xls illisible (code " + std::to_string(rc) + ")");
    }
    // FreeXL opens an encrypted workbook (a FILEPASS record) without giving a handle.
    if (!handle) protected_by_password(name);
    // From here the guard closes the handle on every way out of the function.
    std::unique_ptr<const void, int (*)(const void*)> guard(handle, freexl_close);
    unsigned int info = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED)
        protected_by_password(name);
    unsigned int sheets = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        damaged(name, "aucune feuille");
    MemoryWorkbook book;
    // Dimensions and cell values are read from the active worksheet, so each sheet is selected
    // before they are asked for.
    for (unsigned short i = 0; i < sheets; ++i) {
        const char* sheet_name = nullptr;
        if (freexl_get_worksheet_name(handle, i, &sheet_name) != FREEXL_OK)
            damaged(name, "nom de feuille illisible");
        if (freexl_select_active_worksheet(handle, i) != FREEXL_OK)
            damaged(name, "feuille illisible");
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK)
            damaged(name, "dimensions de feuille illisibles");
        MemorySheet grid;
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                std::string text;
                if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) {
                    text = "???";
                } else {
                    switch (v.type) {
                        case FREEXL_CELL_INT:
                            text = std::to_string(v.value.int_value);
                            break;
                        case FREEXL_CELL_DOUBLE:
                            text = general_number(v.value.double_value);
                            break;
                        case FREEXL_CELL_TEXT:
                        case FREEXL_CELL_SST_TEXT:
                            // A null text pointer becomes an empty string, which the check below
                            // leaves out of the grid.
                            text = v.value.text_value ? v.value.text_value : "";
                            break;
                        case FREEXL_CELL_DATE:
                        case FREEXL_CELL_DATETIME:
                            text = v.value.text_value ? iso_date_text(v.value.text_value) : "";
                            break;
                        case FREEXL_CELL_TIME:
                            text = v.value.text_value ? v.value.text_value : "";
                            break;
                        // Null cells and any other type give empty text and so no cell.
                        default:
                            break;
                    }
                }
                // FreeXL counts rows and columns from 0 and the grid counts from 1, so FreeXL cell
                // (0, 0) lands at row 1, column 1.
                if (!text.empty()) grid.set_cell(static_cast<int>(r) + 1, c + 1, std::move(text));
            }
        }
        book.add_sheet(sheet_name ? sheet_name : "", std::move(grid));
    }
    return book;
}

// FreeXL reads past its buffers on some damaged files: the legacy workbook is read in a child
// process, which sends the cells back through a pipe, so that a fault there ends the child only
// and the user sees a damaged file.

void put_text(std::string& out, std::string_view s) {
    // The length prefix is 4 bytes in the machine's own byte order; the writer and the reader are
    // the forked child and its parent on the same machine, so no fixed order is needed. For
    // example, "ab" becomes the four bytes of 2, then 'a' and 'b'.
    const auto n = static_cast<std::uint32_t>(s.size());
    out.append(reinterpret_cast<const char*>(&n), sizeof n);
    out.append(s);
}

// Reads one length-prefixed text and moves `in` past it; returns false, with `in` perhaps partly
// consumed, when the bytes end before the prefix or the text does.
bool get_text(std::string_view& in, std::string& s) {
    std::uint32_t n = 0;
    if (in.size() < sizeof n) return false;
    std::memcpy(&n, in.data(), sizeof n);
    in.remove_prefix(sizeof n);
    if (in.size() < n) return false;
    s.assign(in.substr(0, n));
    in.remove_prefix(n);
    return true;
}

/// The workbook as bytes: 'W', then per sheet its name, its cell count and (row, column, text)
/// for each non-empty cell; or 'E' and the message of a refusal.
std::string serialise_book(const MemoryWorkbook& book) {
    // For example, one sheet "Feuil1" holding only "x" at row 2, column 3 gives 'W', [6]"Feuil1",
    // count 1, [3]"2,3", [1]"x".
    std::string out = "W";
    for (int i = 1; i <= book.sheet_count(); ++i) {
        put_text(out, book.sheet_name(i));
        const SheetGrid& g = book.sheet(i);
        // The cells are gathered apart because their count comes before them but is known only
        // after the scan.
        std::string cells;
        std::uint32_t count = 0;
        for (int r = 1; r <= g.row_count(); ++r)
            for (int c = 1; c <= g.column_count(); ++c) {
                const std::string t = g.cell(r, c);
                if (t.empty()) continue;
                // The position travels as the text "row,col", so it uses the same length-prefixed
                // form as the cell text.
                put_text(cells, std::to_string(r) + "," + std::to_string(c));
                put_text(cells, t);
                ++count;
            }
        out.append(reinterpret_cast<const char*>(&count), sizeof count);
        out += cells;
    }
    return out;
}

bool deserialise_book(std::string_view in, MemoryWorkbook& book) {
    // Anything that does not start with 'W', an 'E' message or empty output included, is rejected;
    // sheets then follow until the bytes end, and any truncation fails the whole parse instead of
    // giving a partial book.
    if (in.empty() || in.front() != 'W') return false;
    in.remove_prefix(1);
    while (!in.empty()) {
        std::string name;
        std::uint32_t count = 0;
        if (!get_text(in, name) || in.size() < sizeof count) return false;
        std::memcpy(&count, in.data(), sizeof count);
        in.remove_prefix(sizeof count);
        MemorySheet grid;
        for (std::uint32_t k = 0; k < count; ++k) {
            std::string where, text;
            if (!get_text(in, where) || !get_text(in, text)) return false;
            const std::size_t comma = where.find(',');
            if (comma == std::string::npos) return false;
            grid.set_cell(std::stoi(where.substr(0, comma)), std::stoi(where.substr(comma + 1)),
                          std::move(text));
        }
        book.add_sheet(std::move(name), std::move(grid));
    }
    return true;
}

MemoryWorkbook read_xls_isolated(const std::filesystem::path& path, const std::string& name) {
    int fds[2];
    // When no pipe or child process can be had, the workbook is read in this process instead.
    if (::pipe(fds) != 0) return read_xls_file(path, name);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return read_xls_file(path, name);
    }
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(60);  // a file that keeps the reader busy that long is not a workbook
        std::string out;
        try {
            out = serialise_book(read_xls_file(path, name));
        } catch (const std::exception& e) {
            // An exception from the read in the child travels back as 'E' and its message, so the
            // parent can report it with the same words.
            out = std::string("E") + e.what();
        }
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
            // A failed write ends the child with status 1, which the parent treats as damaged;
            // _exit skips the destructors and exit handlers copied from the parent.
            if (n <= 0) ::_exit(1);
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string in;
    std::array<char, 65536> buf;
    // The whole output is read before waiting, because a child that writes more than the pipe
    // holds would block while the parent waits for it.
    for (;;) {
        const ssize_t n = ::read(fds[0], buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        in.append(buf.data(), static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The exit status is checked first, so a child ended by a fault or by the alarm is reported
    // damaged even if it wrote part of a workbook.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) damaged(name, "format .xls illisible");
    if (!in.empty() && in.front() == 'E') fail(in.substr(1));
    MemoryWorkbook book;
    // A workbook without any sheet is also damaged, as with the sheet-count check in
    // read_xls_file.
    if (!deserialise_book(in, book) || book.sheet_count() == 0)
        damaged(name, "format .xls illisible");
    return book;
}

}  // namespace

// Encrypted Office Open XML containers are refused from the raw bytes, before any temporary file
// is written.
MemoryWorkbook read_ole2_bytes(std::string_view bytes, const std::string& name) {
    // An Office Open XML workbook saved with a password is an OLE2 container around the
    // encrypted package.
    if (holds_utf16_name(bytes, "EncryptedPackage") || holds_utf16_name(bytes, "EncryptionInfo"))
        protected_by_password(name);
    // FreeXL reads from a path only.
    RemoveOnExit tmp{temporary_copy_path(".xls")};
    try {
        write_file_atomic(tmp.path, bytes);
    } catch (const FileError& e) {
        fail(e.what());
    }
    return read_xls_isolated(tmp.path, name);
}

}  // namespace hydrales::workbook_detail
