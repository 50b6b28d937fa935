// Writing workbooks: minimal .xlsx and .ods packages that spreadsheet programs open, with plain
// numbers as numeric cells and everything else as text.
#include <zip.h>

#include <charconv>
#include <cmath>
#include <deque>
#include <pugixml.hpp>
#include <sstream>

#include "core/exchange/workbook_file.h"
#include "core/text/files.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

/// Builds a zip archive in memory.
class ZipWriter {
  public:
    // The constructor opens an archive over an empty, growable in-memory buffer source.
    // zip_source_keep adds a reference to that source, so it outlives zip_close and finish can
    // read the finished bytes back from it. If opening fails, that reference is released here
    // because the destructor never runs for a throwing constructor.
    ZipWriter() {
        zip_error_t error;
        zip_error_init(&error);
        source_ = zip_source_buffer_create(nullptr, 0, 0, &error);
        if (!source_) throw WorkbookError(std::string("zip : ") + zip_error_strerror(&error));
        zip_source_keep(source_);
        zip_ = zip_open_from_source(source_, ZIP_TRUNCATE, &error);
        if (!zip_) {
            zip_source_free(source_);
            throw WorkbookError(std::string("zip : ") + zip_error_strerror(&error));
        }
        zip_error_fini(&error);
    }
    // finish sets zip_ to null once the archive is closed, so zip_discard only runs for an archive
    // that was never finished. The source reference kept in the constructor is freed in every
    // case.
    ~ZipWriter() {
        if (zip_) zip_discard(zip_);
        if (source_) zip_source_free(source_);
    }
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // The bytes are moved into data_ before a non-copying buffer source is made over them, because
    // libzip reads entry data only when zip_close runs inside finish. A deque keeps earlier
    // strings at fixed addresses when new ones are appended. A new source belongs to the archive
    // only once zip_file_add succeeds, so it is freed here when that call fails.
    void add(const std::string& name, std::string bytes, bool stored = false) {
        const std::string& data = data_.emplace_back(std::move(bytes));
        zip_source_t* s = zip_source_buffer(zip_, data.data(), data.size(), 0);
        if (!s) throw WorkbookError("zip : " + std::string(zip_strerror(zip_)));
        const zip_int64_t idx = zip_file_add(zip_, name.c_str(), s, ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            zip_source_free(s);
            throw WorkbookError("zip : " + std::string(zip_strerror(zip_)));
        }
        // The OpenDocument "mimetype" entry must be stored uncompressed.
        if (stored) zip_set_file_compression(zip_, static_cast<zip_uint64_t>(idx), ZIP_CM_STORE, 0);
    }

    // This must be called at most once: zip_close writes the whole archive into source_ and frees
    // the handle, which is why zip_ is set to null. The source is then reopened, its size found by
    // seeking to the end, and all of it read into one string. A short read throws.
    std::string finish() {
        if (zip_close(zip_) != 0) throw WorkbookError("zip : " + std::string(zip_strerror(zip_)));
        zip_ = nullptr;
        std::string out;
        if (zip_source_open(source_) != 0) throw WorkbookError("zip : archive illisible");
        zip_source_seek(source_, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(source_);
        zip_source_seek(source_, 0, SEEK_SET);
        out.resize(static_cast<std::size_t>(size));
        const zip_int64_t got = zip_source_read(source_, out.data(), out.size());
        zip_source_close(source_);
        if (got != size) throw WorkbookError("zip : archive incomplète");
        return out;
    }

  private:
    zip_source_t* source_ = nullptr;
    zip_t* zip_ = nullptr;
    // Entry payloads, kept alive until finish because their sources point into these strings.
    std::deque<std::string> data_;
};

// Raw format writes no indentation or added line breaks, so the text saved is exactly what the
// nodes hold.
std::string xml_text(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

/// Characters XML 1.0 cannot hold (controls other than tab and line ends) are dropped.
std::string xml_safe(std::string_view s) {
    // Bytes of 0x80 and above pass through untouched, so UTF-8 sequences survive. For example,
    // "a\x01b" becomes "ab" and "a\tb" is unchanged.
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
        out += c;
    }
    return out;
}

// std::to_chars writes the shortest text that reads back to the same double, for example 7.2 gives
// "7.2" and 1e21 gives "1e+21". 64 bytes is more than any such form needs.
std::string number_text(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// This is bijective base 26 with no zero digit, so 1 gives "A", 26 gives "Z" and 27 gives "AA".
// For 28, rem is 1, giving 'B', and col becomes 1, which gives 'A', so the result is "AB". Zero or
// a negative number gives an empty string.
std::string column_letters(int col) {
    std::string s;
    while (col > 0) {
        const int rem = (col - 1) % 26;
        s.insert(s.begin(), static_cast<char>('A' + rem));
        col = (col - 1) / 26;
    }
    return s;
}

// Decimals written with a number, kept by a display format so that "7.20" still shows "7.20".
constexpr int kMaxShownDecimals = 15;

/// The number of decimals a plain number text shows (0 for an exponent form).
int shown_decimals(std::string_view text) {
    // Counts the characters after the first '.' or ','. For "7.20" the mark is at 1 and the size
    // is 4, so the result is 4-1-1 = 2. "3" gives 0 and "1,5" gives 1. The count is capped so it
    // always names an existing style.
    text = trim_view(text);
    if (text.find_first_of("eE") != std::string_view::npos) return 0;
    const std::size_t mark = text.find_first_of(".,");
    if (mark == std::string_view::npos) return 0;
    return std::min(static_cast<int>(text.size() - mark - 1), kMaxShownDecimals);
}

/// A plain number text with '.' as its mark, as a paragraph shows it.
std::string shown_number(std::string_view text) {
    // Example: " +7,20 " becomes "7.20", keeping the trailing zero that number_text would drop.
    std::string s(trim_view(text));
    if (s.starts_with('+')) s.erase(0, 1);
    for (char& c : s)
        if (c == ',') c = '.';
    return s;
}

// Every xlsx part built through pugixml starts with this declaration. The ods content builds its
// own declaration without standalone.
pugi::xml_node declare(pugi::xml_document& doc) {
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
    return decl;
}

const char* const kSpreadsheetMl = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kPackageRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";

// The part names overridden here must match the entries xlsx_bytes adds: the workbook, the styles
// and sheet1.xml to sheetN.xml.
std::string content_types(int sheets) {
    pugi::xml_document doc;
    declare(doc);
    pugi::xml_node types = doc.append_child("Types");
    types.append_attribute("xmlns") =
        "http://schemas.openxmlformats.org/package/2006/content-types";
    pugi::xml_node d = types.append_child("Default");
    d.append_attribute("Extension") = "rels";
    d.append_attribute("ContentType") = "application/vnd.openxmlformats-package.relationships+xml";
    d = types.append_child("Default");
    d.append_attribute("Extension") = "xml";
    d.append_attribute("ContentType") = "application/xml";
    auto over = [&](const std::string& part, const char* type) {
        pugi::xml_node o = types.append_child("Override");
        o.append_attribute("PartName") = part.c_str();
        o.append_attribute("ContentType") = type;
    };
    over("/xl/workbook.xml",
         "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
    over("/xl/styles.xml",
         "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml");
    for (int i = 1; i <= sheets; ++i)
        over("/xl/worksheets/sheet" + std::to_string(i) + ".xml",
             "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
    return xml_text(doc);
}

// A row element is made only when its first non-blank cell is found, so rows whose cells are all
// blank after trimming are left out. Numbers are written as a value element. Other text is written
// as an inline string with xml:space="preserve", so leading and trailing spaces survive.
std::string xlsx_sheet(const SheetGrid& grid) {
    pugi::xml_document doc;
    declare(doc);
    pugi::xml_node ws = doc.append_child("worksheet");
    ws.append_attribute("xmlns") = kSpreadsheetMl;
    pugi::xml_node data = ws.append_child("sheetData");
    for (int r = 1; r <= grid.row_count(); ++r) {
        pugi::xml_node row;
        for (int c = 1; c <= grid.column_count(); ++c) {
            const std::string text = grid.cell(r, c);
            if (trim_view(text).empty()) continue;
            if (!row) {
                row = data.append_child("row");
                row.append_attribute("r") = r;
            }
            pugi::xml_node cell = row.append_child("c");
            // The cell reference joins the letters and the row, for example column 2 and row 3
            // give "B3".
            cell.append_attribute("r") = (column_letters(c) + std::to_string(r)).c_str();
            double v = 0;
            if (plain_cell_number(text, v)) {
                // Style k shows k decimals (style 0 is General).
                if (const int k = shown_decimals(text); k > 0) cell.append_attribute("s") = k;
                cell.append_child("v").text() = number_text(v).c_str();
            } else {
                cell.append_attribute("t") = "inlineStr";
                pugi::xml_node t = cell.append_child("is").append_child("t");
                t.append_attribute("xml:space") = "preserve";
                t.text() = xml_safe(text).c_str();
            }
        }
    }
    return xml_text(doc);
}

/// Styles: a General cell format, then one format with k decimals for k = 1..15.
std::string xlsx_styles() {
    // The order of the xf entries matters because a cell's s attribute is a position in cellXfs.
    // Position 0 is the General entry and position k is the one appended on the k-th pass. The
    // count of 16 covers both the General entry and the fifteen formats.
    std::string fmts, xfs;
    for (int k = 1; k <= kMaxShownDecimals; ++k) {
        fmts += "<numFmt numFmtId=\"" + std::to_string(163 + k) + "\" formatCode=\"0." +
                std::string(static_cast<std::size_t>(k), '0') + "\"/>";
        xfs += "<xf numFmtId=\"" + std::to_string(163 + k) +
               "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
           "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<numFmts count=\"" +
           std::to_string(kMaxShownDecimals) + "\">" + fmts +
           "</numFmts>"
           "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
           "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
           "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
           "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border>"
           "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
           "borderId=\"0\"/></cellStyleXfs><cellXfs count=\"" +
           std::to_string(kMaxShownDecimals + 1) +
           "\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>" + xfs +
           "</cellXfs></styleSheet>";
}

}  // namespace

// The text is trimmed, and a leading '+' is dropped because std::from_chars rejects it. Only
// digits, '-', 'e', 'E' and at most one '.' or ',' are allowed, and a ',' is turned into '.'. The
// conversion must then use every character and give a finite value. Examples: "1,5" gives 1.5 and
// "1e5" gives 100000. "1.234,5" has two marks and "12 kg" has letters, so both fail. "1e400" fails
// because it is out of range, and "-" fails because it does not parse.
bool plain_cell_number(std::string_view text, double& value) {
    std::string_view s = trim_view(text);
    if (s.empty()) return false;
    std::string t(s);
    if (t.front() == '+') t.erase(0, 1);
    int marks = 0;
    for (char& c : t) {
        if (c == ',' || c == '.') {
            c = '.';
            ++marks;
        } else if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == 'e' ||
                     c == 'E')) {
            return false;
        }
    }
    if (marks > 1) return false;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
    return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(value);
}

// The package is built in this order: content types, root relationships, the workbook with its
// relationships, styles, then one worksheet per sheet. The first three parts point at the names
// used later.
std::string xlsx_bytes(const MemoryWorkbook& book) {
    ZipWriter zip;
    const int n = book.sheet_count();
    zip.add("[Content_Types].xml", content_types(n));
    {
        pugi::xml_document doc;
        declare(doc);
        pugi::xml_node rels = doc.append_child("Relationships");
        rels.append_attribute("xmlns") = kPackageRelNs;
        pugi::xml_node r = rels.append_child("Relationship");
        r.append_attribute("Id") = "rId1";
        r.append_attribute("Type") =
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
        r.append_attribute("Target") = "xl/workbook.xml";
        zip.add("_rels/.rels", xml_text(doc));
    }
    {
        pugi::xml_document doc;
        declare(doc);
        pugi::xml_node wb = doc.append_child("workbook");
        wb.append_attribute("xmlns") = kSpreadsheetMl;
        wb.append_attribute("xmlns:r") = kRelNs;
        pugi::xml_node sheets = wb.append_child("sheets");
        pugi::xml_document rels_doc;
        declare(rels_doc);
        pugi::xml_node rels = rels_doc.append_child("Relationships");
        rels.append_attribute("xmlns") = kPackageRelNs;
        for (int i = 1; i <= n; ++i) {
            const std::string id = "rId" + std::to_string(i);
            pugi::xml_node s = sheets.append_child("sheet");
            std::string name = xml_safe(book.sheet_name(i));
            // A name that is empty after dropping control characters becomes "Feuille" followed by
            // its index.
            if (name.empty()) name = "Feuille" + std::to_string(i);
            s.append_attribute("name") = name.c_str();
            s.append_attribute("sheetId") = i;
            s.append_attribute("r:id") = id.c_str();
            pugi::xml_node r = rels.append_child("Relationship");
            r.append_attribute("Id") = id.c_str();
            r.append_attribute("Type") = (std::string(kRelNs) + "/worksheet").c_str();
            r.append_attribute("Target") =
                ("worksheets/sheet" + std::to_string(i) + ".xml").c_str();
        }
        // Sheets use rId1 to rIdn, so the styles relationship takes rId(n+1) to keep every Id in
        // the part unique.
        pugi::xml_node r = rels.append_child("Relationship");
        r.append_attribute("Id") = ("rId" + std::to_string(n + 1)).c_str();
        r.append_attribute("Type") = (std::string(kRelNs) + "/styles").c_str();
        r.append_attribute("Target") = "styles.xml";
        zip.add("xl/workbook.xml", xml_text(doc));
        zip.add("xl/_rels/workbook.xml.rels", xml_text(rels_doc));
    }
    zip.add("xl/styles.xml", xlsx_styles());
    for (int i = 1; i <= n; ++i)
        zip.add("xl/worksheets/sheet" + std::to_string(i) + ".xml", xlsx_sheet(book.sheet(i)));
    return zip.finish();
}

// The mimetype entry is added first, before any other entry. The manifest lists only the package
// root and content.xml, since those are the only other parts written.
std::string ods_bytes(const MemoryWorkbook& book) {
    ZipWriter zip;
    zip.add("mimetype", "application/vnd.oasis.opendocument.spreadsheet", true);
    zip.add("META-INF/manifest.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:"
            "1.0\" manifest:version=\"1.2\"><manifest:file-entry manifest:full-path=\"/\" "
            "manifest:version=\"1.2\" manifest:media-type=\"application/vnd.oasis.opendocument."
            "spreadsheet\"/><manifest:file-entry manifest:full-path=\"content.xml\" "
            "manifest:media-type=\"text/xml\"/></manifest:manifest>");
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("office:document-content");
    root.append_attribute("xmlns:office") = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
    root.append_attribute("xmlns:table") = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
    root.append_attribute("xmlns:text") = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
    root.append_attribute("office:version") = "1.2";
    pugi::xml_node sheets = root.append_child("office:body").append_child("office:spreadsheet");
    for (int i = 1; i <= book.sheet_count(); ++i) {
        const SheetGrid& grid = book.sheet(i);
        pugi::xml_node table = sheets.append_child("table:table");
        std::string name = xml_safe(book.sheet_name(i));
        if (name.empty()) name = "Feuille" + std::to_string(i);
        table.append_attribute("table:name") = name.c_str();
        // At least one column is declared even for a grid with no columns.
        table.append_child("table:table-column").append_attribute("table:number-columns-repeated") =
            std::max(1, grid.column_count());
        // At least one row is written, so a sheet with no rows still has a row element.
        for (int r = 1; r <= std::max(1, grid.row_count()); ++r) {
            pugi::xml_node row = table.append_child("table:table-row");
            // Blank cells before a filled cell are written as one empty cell that repeats over the
            // run. Blanks after the last filled cell in a row are not written at all.
            int blanks = 0;
            for (int c = 1; c <= grid.column_count(); ++c) {
                const std::string text = grid.cell(r, c);
                if (trim_view(text).empty()) {
                    ++blanks;
                    continue;
                }
                if (blanks > 0) {
                    pugi::xml_node gap = row.append_child("table:table-cell");
                    if (blanks > 1) gap.append_attribute("table:number-columns-repeated") = blanks;
                    blanks = 0;
                }
                pugi::xml_node cell = row.append_child("table:table-cell");
                double v = 0;
                std::string shown = xml_safe(text);
                if (plain_cell_number(text, v)) {
                    cell.append_attribute("office:value-type") = "float";
                    cell.append_attribute("office:value") = number_text(v).c_str();
                    // For a number, the paragraph shows the typed decimals when there are any, and
                    // otherwise the shortest form of the value. For example, "7.20" shows "7.20"
                    // with value 7.2, "1e3" shows "1000" and "007" shows "7".
                    shown = shown_decimals(text) > 0 ? shown_number(text) : number_text(v);
                } else {
                    cell.append_attribute("office:value-type") = "string";
                }
                // Runs of spaces would collapse in a paragraph: they are written as text:s.
                pugi::xml_node p = cell.append_child("text:p");
                std::string run;
                const auto flush = [&] {
                    if (!run.empty()) p.append_child(pugi::node_pcdata).set_value(run.c_str());
                    run.clear();
                };
                // A space is written as literal text only when it follows a non-space. A leading
                // space, or each space after another, starts a text:s element that covers the rest
                // of the run. For "a   b", the text "a " is written, then text:s with c=2, then
                // "b". A text:s with no count stands for one space, as for " x".
                for (std::size_t k = 0; k < shown.size();) {
                    if (shown[k] == ' ' && (k == 0 || shown[k - 1] == ' ')) {
                        std::size_t end = shown.find_first_not_of(' ', k);
                        if (end == std::string::npos) end = shown.size();
                        flush();
                        pugi::xml_node sp = p.append_child("text:s");
                        if (end - k > 1) sp.append_attribute("text:c") = static_cast<int>(end - k);
                        k = end;
                    } else {
                        run += shown[k++];
                    }
                }
                flush();
            }
            // A grid with no columns still gets one empty cell in each row.
            if (grid.column_count() == 0) row.append_child("table:table-cell");
        }
    }
    zip.add("content.xml", xml_text(doc));
    return zip.finish();
}

void save_workbook(const std::filesystem::path& path, const MemoryWorkbook& book) {
    std::string bytes;
    // The whole package is built in memory before anything is written, so an error while building
    // throws before the file is touched.
    switch (workbook_format(path)) {
        case WorkbookFormat::Xlsx:
            bytes = xlsx_bytes(book);
            break;
        case WorkbookFormat::Ods:
            bytes = ods_bytes(book);
            break;
        default:
            throw WorkbookError("Le classeur <" + path.string() +
                                "> ne peut s'écrire : l'extension doit être .xlsx ou .ods.");
    }
    // Any FileError from the write is rethrown as a WorkbookError with the same message, so
    // callers deal with a single error type.
    try {
        write_file_atomic(path, bytes);
    } catch (const FileError& e) {
        throw WorkbookError(e.what());
    }
}

}  // namespace hydrales
