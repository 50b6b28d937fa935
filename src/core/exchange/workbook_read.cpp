// Reading workbooks: the zip packages (.xlsx, .ods) with libzip and pugixml; the legacy OLE2
// workbooks (.xls) are read in workbook_xls.cpp. Every reader fills a MemoryWorkbook of display
// texts.
#include <zip.h>

#include <unistd.h>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <pugixml.hpp>

#include "core/app/program_dir.h"
#include "core/exchange/import_messages.h"
#include "core/exchange/workbook_detail.h"
#include "core/text/files.h"
#include "core/text/strings.h"

namespace hydrales {
namespace workbook_detail {

// Every reader error leaves through here as a WorkbookError carrying a French message meant for
// the user.
void fail(const std::string& text) {
    throw WorkbookError(text);
}

void damaged(const std::string& name, const std::string& why) {
    fail("Le classeur <" + name + "> est endommagé ou tronqué : " + why + ".");
}

void protected_by_password(const std::string& name) {
    fail("Le classeur <" + name +
         "> est protégé par un mot de passe : enregistrez-le sans mot de passe, puis "
         "importez-le de nouveau.");
}

void not_a_workbook(const std::string& name, const std::string& why) {
    fail("Le fichier <" + name + "> n'est pas un classeur .xlsx, .ods ou .xls : " + why + ".");
}

// The process id and a per-process counter keep copies distinct across concurrent programs and
// successive imports. The original extension is kept.
std::filesystem::path temporary_copy_path(std::string_view ext) {
    static int counter = 0;
    return temp_dir() / ("~hydrales-classeur-" + std::to_string(::getpid()) + "-" +
                         std::to_string(++counter) + std::string(ext));
}

// Removal errors are swallowed through ec, because a destructor must not throw. An empty path
// skips removal.
RemoveOnExit::~RemoveOnExit() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove(path, ec);
}

// Numbers are written without grouping: the importer takes a single ',' for a decimal comma,
// so a thousands separator would change the value.
std::string general_number(double v) {
    // Both 0 and -0 compare equal to zero and print as "0".
    if (v == 0) return "0";
    // Integral values below 1e15 print every digit, so 12.0 gives "12". At 1e15 and beyond, %.15g
    // applies, so 1e20 gives "1e+20".
    if (std::fabs(v) < 1e15 && v == std::floor(v)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    // Fifteen significant digits: what a spreadsheet keeps of a typed value, which hides the
    // binary noise of computed cells (0.1 + 0.2 shows 0.3).
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::string iso_date_text(std::string_view iso) {
    // Text that does not start like "yyyy-mm-dd" is returned unchanged.
    if (iso.size() < 10 || iso[4] != '-' || iso[7] != '-') return std::string(iso);
    std::string out = std::string(iso.substr(8, 2)) + "/" + std::string(iso.substr(5, 2)) + "/" +
                      std::string(iso.substr(0, 4));
    // A time is kept only when at least "hh:mm" follows a 'T' or a space. It is cut to hh:mm:ss,
    // dropping fractions, and midnight is left out, so a pure date shows no time.
    if (iso.size() >= 16 && (iso[10] == 'T' || iso[10] == ' ')) {
        std::string_view t = iso.substr(11);
        if (t.size() > 8) t = t.substr(0, 8);
        if (t != "00:00:00" && t != "00:00") out += " " + std::string(t);
    }
    return out;
}

}  // namespace workbook_detail

namespace {

using namespace workbook_detail;

// Sheet limits of today's spreadsheet programs; anything beyond is a damaged file.
constexpr int kMaxSheetRows = 1048576;
constexpr int kMaxSheetColumns = 16384;
// Cells materialised per workbook: far above any laboratory sheet, low enough that a crafted
// file cannot exhaust memory through repeated rows or columns.
constexpr long long kMaxCells = 20'000'000;
// Uncompressed size of one package entry.
constexpr zip_uint64_t kMaxEntryBytes = 512ull * 1024 * 1024;

// Signature of an OLE2 compound file, the container of .xls workbooks. It is tested before the zip
// signature.
const std::string_view kOle2Magic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

/// Counts the cells a reader materialises and refuses a workbook beyond kMaxCells.
class CellBudget {
  public:
    // name_ is a reference: the name passed in must outlive the budget. The readers pass their own
    // name_, which refers to the caller's string.
    explicit CellBudget(const std::string& name) : name_(name) {}
    // The total accumulates over every sheet read by one reader, so the limit applies to the whole
    // workbook.
    void spend(long long cells) {
        used_ += cells;
        if (used_ > kMaxCells) damaged(name_, "trop de cellules");
    }

  private:
    const std::string& name_;
    long long used_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Zip package

class ZipPackage {
  public:
    // The buffer source is created with freep 0, so libzip never frees the bytes. They must
    // outlive the package, which they do in read_workbook_bytes.
    ZipPackage(std::string_view bytes, const std::string& name) : name_(name) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        if (!src) damaged(name_, zip_error_strerror(&error));
        // On success the archive owns the source and zip_discard releases it. On failure the
        // source is still ours, hence the free below.
        zip_ = zip_open_from_source(src, ZIP_RDONLY, &error);
        if (!zip_) {
            const int code = zip_error_code_zip(&error);
            zip_source_free(src);
            zip_error_fini(&error);
            // The bytes begin as a zip archive: a missing central directory means a cut file.
            if (code == ZIP_ER_NOZIP) damaged(name_, "archive zip incomplète");
            damaged(name_, "archive zip illisible");
        }
        zip_error_fini(&error);
    }
    // zip_discard closes the archive without writing anything back.
    ~ZipPackage() {
        if (zip_) zip_discard(zip_);
    }
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    bool has(const std::string& entry) const {
        return zip_name_locate(zip_, entry.c_str(), 0) >= 0;
    }

    /// The bytes of an entry; throws for a missing, encrypted or damaged entry.
    std::string read(const std::string& entry) const {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(zip_, entry.c_str(), 0, &st) != 0)
            damaged(name_, "l'élément " + entry + " manque");
        // An encrypted entry is reported as password protection before any attempt to inflate it.
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            protected_by_password(name_);
        // The declared size is checked before reading. The loop below checks again, because a
        // declared size may be absent or wrong.
        if ((st.valid & ZIP_STAT_SIZE) && st.size > kMaxEntryBytes)
            damaged(name_, "l'élément " + entry + " est trop grand");
        zip_file_t* f = zip_fopen(zip_, entry.c_str(), 0);
        if (!f) {
            if (zip_error_code_zip(zip_get_error(zip_)) == ZIP_ER_NOPASSWD)
                protected_by_password(name_);
            damaged(name_, "l'élément " + entry + " ne se lit pas");
        }
        std::string out;
        // Reads in 64 KiB chunks. A negative count is a read error, and zero is the end of the
        // entry.
        std::array<char, 65536> buf;
        for (;;) {
            const zip_int64_t n = zip_fread(f, buf.data(), buf.size());
            if (n < 0) {
                zip_fclose(f);
                damaged(name_, "l'élément " + entry + " est tronqué");
            }
            if (n == 0) break;
            out.append(buf.data(), static_cast<std::size_t>(n));
            if (out.size() > kMaxEntryBytes) {
                zip_fclose(f);
                damaged(name_, "l'élément " + entry + " est trop grand");
            }
        }
        // A truncated deflate stream or a bad checksum is reported when the entry is closed.
        if (zip_fclose(f) != 0) damaged(name_, "l'élément " + entry + " est tronqué");
        return out;
    }

    /// Reads an entry as an XML document.
    void load_xml(const std::string& entry, pugi::xml_document& doc) const {
        // The encoding is forced to UTF-8 instead of being detected, so the texts reach the sheet
        // in UTF-8.
        const std::string bytes = read(entry);
        const pugi::xml_parse_result r =
            doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!r) damaged(name_, "XML invalide dans " + entry + " (" + r.description() + ")");
    }

  private:
    const std::string& name_;
    zip_t* zip_ = nullptr;
};

/// The element name without its namespace prefix: generators differ in the prefixes they use.
std::string_view local_name(const pugi::xml_node& n) {
    // For example "x:sheetData" gives "sheetData", and a name without a colon is returned whole.
    std::string_view s = n.name();
    const std::size_t colon = s.find(':');
    return colon == std::string_view::npos ? s : s.substr(colon + 1);
}

// Returns the first element child with that local name, or a null node. pugixml queries on a null
// node give null results, so chained lookups on a missing element just find nothing.
pugi::xml_node child_named(const pugi::xml_node& parent, std::string_view local) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && local_name(c) == local) return c;
    return {};
}

/// An attribute by its local name.
pugi::xml_attribute attr_named(const pugi::xml_node& n, std::string_view local) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        std::string_view s = a.name();
        const std::size_t colon = s.find(':');
        if ((colon == std::string_view::npos ? s : s.substr(colon + 1)) == local) return a;
    }
    return {};
}

// The whole text must be consumed, so "12a" and "" fail. A leading '-' is accepted; a leading '+'
// is not.
bool parse_int(std::string_view s, long long& v) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

// Surrounding spaces are trimmed and one leading '+' is dropped, because from_chars rejects it.
// NaN and infinities are refused.
bool parse_double(std::string_view s, double& v) {
    s = trim_view(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty() && std::isfinite(v);
}

// ---------------------------------------------------------------------------------------------
// Numbers and dates as the sheet shows them

enum class FormatKind { General, Fixed, Percent, Scientific, Date, Time, DateTime };

// decimals is used only by Fixed, Percent and Scientific; the other kinds ignore it.
struct NumberStyle {
    FormatKind kind = FormatKind::General;
    int decimals = 0;
};

std::string fixed_number(double v, int decimals) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 30), v);
    std::string s = buf;
    if (s.starts_with('-') && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

// Pads single digits only: 5 gives "05", while 123 stays "123".
std::string two_digits(long long v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

/// Year, month, day of a count of days since 1970-01-01 (proleptic Gregorian calendar).
void civil_from_days(long long z, long long& y, unsigned& m, unsigned& d) {
    // Counts in years that begin in March, so a leap day falls at the end of the counted year.
    // Because of that, January and February (m <= 2) belong to the next civil year, hence the
    // increment at the end.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2) ++y;
}

/// A serial date of the workbook as "dd/mm/yyyy", "hh:mm:ss" or both.
std::string serial_date_text(double serial, FormatKind kind, bool date1904) {
    // Negative serials, NaN, and serials past the upper bound are shown as plain numbers instead
    // of dates.
    if (!(serial >= 0 && serial < 2958466)) return general_number(serial);  // beyond 9999
    long long days = static_cast<long long>(std::floor(serial));
    // The fraction of a day becomes rounded seconds. For example, 0.5 gives 43200, which shows as
    // 12:00. A fraction that rounds up to 86400 rolls over to the next day.
    long long seconds = std::llround((serial - static_cast<double>(days)) * 86400.0);
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    std::string date, time;
    if (kind != FormatKind::Time) {
        long long unix_days;
        if (date1904) {
            unix_days = days - 24107;  // 1904-01-01 is serial 0
        } else if (days == 60) {
            // The 1900 system counts a 29 February 1900 that never was.
            return "29/02/1900";
        } else {
            // Serials after the phantom day subtract one more, so serials 59 and 61 map to
            // consecutive days: 59 - 25568 = -25509 and 61 - 25569 = -25508. Serial 25569 becomes
            // day 0 of civil_from_days.
            unix_days = days - (days < 60 ? 25568 : 25569);
        }
        long long y;
        unsigned m, d;
        civil_from_days(unix_days, y, m, d);
        date = two_digits(d) + "/" + two_digits(m) + "/" + std::to_string(y);
    }
    if (kind != FormatKind::Date) {
        time = two_digits(seconds / 3600) + ":" + two_digits(seconds / 60 % 60);
        // Seconds are shown only when they are not zero, except for a pure time, which always
        // shows hh:mm:ss.
        if (seconds % 60 != 0 || kind == FormatKind::Time) time += ":" + two_digits(seconds % 60);
    }
    // A date-time at exactly midnight shows the date alone, like the iso_date_text form.
    if (kind == FormatKind::DateTime && seconds == 0) return date;
    if (date.empty()) return time;
    if (time.empty()) return date;
    return date + " " + time;
}

// Classifies a number format code by looking only at the characters outside quotes and brackets,
// before the first ';'. For example, "0.00%" gives Percent with 2 decimals, "dd/mm/yyyy" gives
// Date, and "[h]:mm" gives Time.
NumberStyle classify_format_code(std::string_view code) {
    // Only the section for positive numbers counts.
    std::string plain;
    bool quoted = false;
    int bracket = 0;
    bool elapsed_time = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quoted) {
            if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') {
            quoted = true;
        } else if (c == '[') {
            ++bracket;
            const std::size_t close = code.find(']', i);
            const std::string inner = lower_latin(
                code.substr(i + 1, close == std::string_view::npos ? 0 : close - i - 1));
            if (inner == "h" || inner == "hh" || inner == "m" || inner == "mm" || inner == "s" ||
                inner == "ss")
                elapsed_time = true;
        } else if (c == ']') {
            if (bracket > 0) --bracket;
        } else if (bracket > 0) {
            continue;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;  // the next character is a literal or a fill
        } else if (c == ';') {
            break;
        } else {
            plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    if (plain == "general" || plain.empty()) return {FormatKind::General, 0};
    // 'y' or 'd' means a date. 'm' alone means a month only when no hour, second or elapsed time
    // makes it minutes, so "mm:ss" is a Time.
    const bool has_date = plain.find_first_of("yd") != std::string::npos ||
                          (plain.find('m') != std::string::npos &&
                           plain.find_first_of("hs") == std::string::npos && !elapsed_time);
    const bool has_time = elapsed_time || plain.find_first_of("hs") != std::string::npos;
    if (has_date && has_time) return {FormatKind::DateTime, 0};
    if (has_date) return {FormatKind::Date, 0};
    if (has_time) return {FormatKind::Time, 0};
    // Counts the 0 and # right after the first dot. For example, "#,##0.00" gives 2 decimals, so
    // it becomes Fixed with 2.
    int decimals = 0;
    const std::size_t dot = plain.find('.');
    if (dot != std::string::npos)
        for (std::size_t i = dot + 1; i < plain.size() && (plain[i] == '0' || plain[i] == '#'); ++i)
            ++decimals;
    // "0.00E+00" becomes Scientific with 2 decimals, because plain has been lowered to "0.00e+00".
    if (plain.find("e+") != std::string::npos || plain.find("e-") != std::string::npos)
        return {FormatKind::Scientific, decimals};
    if (plain.find('%') != std::string::npos) return {FormatKind::Percent, decimals};
    if (plain.find_first_of("0#?") != std::string::npos) return {FormatKind::Fixed, decimals};
    return {FormatKind::General, 0};
}

// The styles part lists only custom formats, so the built-in format ids are mapped here. Unknown
// ids fall back to General.
NumberStyle builtin_format(long long id) {
    switch (id) {
        case 1:
        case 3:
        case 37:
        case 38:
            return {FormatKind::Fixed, 0};
        case 2:
        case 4:
        case 39:
        case 40:
            return {FormatKind::Fixed, 2};
        case 9:
            return {FormatKind::Percent, 0};
        case 10:
            return {FormatKind::Percent, 2};
        case 11:
            return {FormatKind::Scientific, 2};
        case 48:
            return {FormatKind::Scientific, 1};
        case 14:
        case 15:
        case 16:
        case 17:
            return {FormatKind::Date, 0};
        case 18:
        case 19:
        case 20:
        case 21:
        case 45:
        case 46:
        case 47:
            return {FormatKind::Time, 0};
        case 22:
            return {FormatKind::DateTime, 0};
        default:
            if ((id >= 27 && id <= 36) || (id >= 50 && id <= 58)) return {FormatKind::Date, 0};
            return {FormatKind::General, 0};
    }
}

std::string display_number(double v, const NumberStyle& style, bool date1904) {
    switch (style.kind) {
        case FormatKind::General:
            return general_number(v);
        case FormatKind::Fixed:
            return fixed_number(v, style.decimals);
        case FormatKind::Percent:
            return fixed_number(v * 100, style.decimals) + "%";
        case FormatKind::Scientific: {
            char buf[64];
            // Prints with an uppercase exponent. For example, 1234 with 2 decimals gives
            // "1.23E+03".
            std::snprintf(buf, sizeof buf, "%.*E", std::clamp(style.decimals, 0, 30), v);
            return buf;
        }
        case FormatKind::Date:
        case FormatKind::Time:
        case FormatKind::DateTime:
            return serial_date_text(v, style.kind, date1904);
    }
    return general_number(v);
}

// ---------------------------------------------------------------------------------------------
// Office Open XML (.xlsx)

/// Decodes the "_xHHHH_" escapes Office writes for control characters.
std::string decode_ooxml_escapes(std::string s) {
    // Each valid "_xHHHH_" becomes the UTF-8 bytes of that code: one, two or three bytes depending
    // on its size. For example, "_x0009_" becomes a tab.
    std::size_t pos = 0;
    while ((pos = s.find("_x", pos)) != std::string::npos) {
        if (pos + 7 <= s.size() && s[pos + 6] == '_' &&
            std::all_of(s.begin() + static_cast<long>(pos) + 2,
                        s.begin() + static_cast<long>(pos) + 6,
                        [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
            const unsigned code =
                static_cast<unsigned>(std::stoul(s.substr(pos + 2, 4), nullptr, 16));
            std::string rep;
            if (code < 0x80) {
                rep = std::string(1, static_cast<char>(code));
            } else if (code < 0x800) {
                rep = {static_cast<char>(0xC0 | (code >> 6)),
                       static_cast<char>(0x80 | (code & 0x3F))};
            } else {
                rep = {static_cast<char>(0xE0 | (code >> 12)),
                       static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
                       static_cast<char>(0x80 | (code & 0x3F))};
            }
            s.replace(pos, 7, rep);
            pos += rep.size();
        } else {
            // A "_x" that is not followed by four hex digits and '_' stays as written, and the
            // search moves past it.
            pos += 2;
        }
    }
    return s;
}

/// The text of a string item: its <t> runs, phonetic runs left out.
void collect_text_runs(const pugi::xml_node& n, std::string& out) {
    // Recurses into rich-text runs, so formatted parts of one string are joined in order.
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        const std::string_view ln = local_name(c);
        if (ln == "t") {
            out += c.text().get();
        } else if (ln != "rPh" && ln != "phoneticPr") {
            collect_text_runs(c, out);
        }
    }
}

/// Resolves a relationship target against the folder of the part that names it.
std::string resolve_target(const std::string& base_dir, std::string target) {
    // A leading '/' means the path is from the package root. Otherwise it is relative: base "xl/"
    // with "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", and each ".." drops one
    // folder.
    if (target.starts_with('/')) return target.substr(1);
    std::vector<std::string> parts;
    for (const auto& p : split(base_dir + target, '/')) {
        if (p.empty() || p == ".") continue;
        if (p == "..") {
            if (!parts.empty()) parts.pop_back();
        } else {
            parts.push_back(p);
        }
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

// Maps each relationship Id to a resolved part path. A missing relationships part gives an empty
// map rather than an error.
std::map<std::string, std::string> read_relationships(const ZipPackage& zip,
                                                      const std::string& rels,
                                                      const std::string& base_dir) {
    std::map<std::string, std::string> out;
    if (!zip.has(rels)) return out;
    pugi::xml_document doc;
    zip.load_xml(rels, doc);
    for (pugi::xml_node r : child_named(doc, "Relationships").children()) {
        if (local_name(r) != "Relationship") continue;
        out[attr_named(r, "Id").value()] =
            resolve_target(base_dir, attr_named(r, "Target").value());
    }
    return out;
}

/// "B12" → column 2, row 12; false for a malformed reference.
bool parse_cell_ref(std::string_view ref, int& row, int& col) {
    // Letters form a base-26 column: "AA" gives 26 + 1 = 27. The bound check inside the loop stops
    // a long run of letters before it can overflow.
    std::size_t i = 0;
    long long c = 0;
    while (i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i]))) {
        c = c * 26 + (std::toupper(static_cast<unsigned char>(ref[i])) - 'A' + 1);
        if (c > kMaxSheetColumns) return false;
        ++i;
    }
    long long r = 0;
    if (i == 0 || !parse_int(ref.substr(i), r) || r < 1 || r > kMaxSheetRows) return false;
    row = static_cast<int>(r);
    col = static_cast<int>(c);
    return true;
}

class XlsxReader {
  public:
    XlsxReader(const ZipPackage& zip, const std::string& name)
        : zip_(zip), name_(name), budget_(name) {}

    MemoryWorkbook read() {
        // Defaults to the usual workbook part. The package relationships can name another one;
        // when several officeDocument relations exist, the last one wins.
        std::string book_part = "xl/workbook.xml";
        {
            pugi::xml_document rels;
            if (zip_.has("_rels/.rels")) {
                zip_.load_xml("_rels/.rels", rels);
                for (pugi::xml_node r : child_named(rels, "Relationships").children())
                    if (std::string_view(attr_named(r, "Type").value())
                            .ends_with("/officeDocument"))
                        book_part = resolve_target("", attr_named(r, "Target").value());
            }
        }
        if (!zip_.has(book_part)) not_a_workbook(name_, "archive zip sans feuille de calcul");
        // For "xl/workbook.xml", book_dir is "xl/" and the relationships part is
        // "xl/_rels/workbook.xml.rels".
        const std::string book_dir = book_part.substr(0, book_part.rfind('/') + 1);
        const std::string rels_part =
            book_dir + "_rels/" + book_part.substr(book_part.rfind('/') + 1) + ".rels";
        const auto rels = read_relationships(zip_, rels_part, book_dir);

        pugi::xml_document wb;
        zip_.load_xml(book_part, wb);
        const pugi::xml_node workbook = child_named(wb, "workbook");
        if (const pugi::xml_node pr = child_named(workbook, "workbookPr")) {
            const std::string_view d = attr_named(pr, "date1904").value();
            date1904_ = d == "1" || d == "true";
        }
        // Shared strings and styles are read before any sheet, because cell_text looks up both.
        for (const auto& [id, target] : rels) {
            (void)id;
            if (target.ends_with("sharedStrings.xml")) read_shared_strings(target);
            if (target.ends_with("styles.xml")) read_styles(target);
        }

        MemoryWorkbook book;
        // Sheets keep their workbook order, so sheet numbers match what the spreadsheet program
        // shows. The relationship attribute is found by its local name "id".
        for (pugi::xml_node s : child_named(workbook, "sheets").children()) {
            if (local_name(s) != "sheet") continue;
            const std::string sheet_name = attr_named(s, "name").value();
            const auto it = rels.find(attr_named(s, "id").value());
            MemorySheet grid;
            // A chart sheet or a sheet whose part is missing reads as an empty grid.
            if (it != rels.end() && zip_.has(it->second)) read_sheet(it->second, grid);
            book.add_sheet(sheet_name, std::move(grid));
        }
        if (book.sheet_count() == 0) damaged(name_, "aucune feuille");
        return book;
    }

  private:
    void read_shared_strings(const std::string& part) {
        if (!zip_.has(part)) return;
        pugi::xml_document doc;
        zip_.load_xml(part, doc);
        // The position in shared_ is the index that cells of type "s" refer to, so every si is
        // pushed, even an empty one.
        for (pugi::xml_node si : child_named(doc, "sst").children()) {
            if (local_name(si) != "si") continue;
            std::string text;
            collect_text_runs(si, text);
            shared_.push_back(decode_ooxml_escapes(std::move(text)));
        }
    }

    void read_styles(const std::string& part) {
        if (!zip_.has(part)) return;
        pugi::xml_document doc;
        zip_.load_xml(part, doc);
        const pugi::xml_node ss = child_named(doc, "styleSheet");
        std::map<long long, NumberStyle> custom;
        for (pugi::xml_node f : child_named(ss, "numFmts").children()) {
            long long id = 0;
            if (parse_int(attr_named(f, "numFmtId").value(), id))
                custom[id] = classify_format_code(attr_named(f, "formatCode").value());
        }
        // The position of each xf is the number a cell gives in its "s" attribute. A custom format
        // with the same id replaces the built-in one.
        for (pugi::xml_node xf : child_named(ss, "cellXfs").children()) {
            long long id = 0;
            // An unreadable numFmtId leaves id 0, which maps to General.
            parse_int(attr_named(xf, "numFmtId").value(), id);
            const auto it = custom.find(id);
            styles_.push_back(it != custom.end() ? it->second : builtin_format(id));
        }
    }

    std::string cell_text(const pugi::xml_node& c) const {
        const std::string_view type = attr_named(c, "t").value();
        const pugi::xml_node v = child_named(c, "v");
        if (type == "inlineStr") {
            std::string text;
            collect_text_runs(child_named(c, "is"), text);
            return decode_ooxml_escapes(std::move(text));
        }
        // A cell without a value element reads as empty, and read_sheet then does not store it.
        if (!v) return {};
        const std::string_view value = v.text().get();
        if (type == "s") {
            long long idx = -1;
            if (!parse_int(trim_view(value), idx) || idx < 0 ||
                idx >= static_cast<long long>(shared_.size()))
                return "???";
            return shared_[static_cast<std::size_t>(idx)];
        }
        // Formula strings and error values are shown as their text.
        if (type == "str" || type == "e") return decode_ooxml_escapes(std::string(value));
        if (type == "b") return trim_view(value) == "1" ? "TRUE" : "FALSE";
        if (type == "d") return iso_date_text(trim_view(value));
        double x = 0;
        if (!parse_double(value, x)) return "???";
        long long s = 0;
        NumberStyle style;
        // A missing or out-of-range style index keeps the default General style.
        if (parse_int(attr_named(c, "s").value(), s) && s >= 0 &&
            s < static_cast<long long>(styles_.size()))
            style = styles_[static_cast<std::size_t>(s)];
        return display_number(x, style, date1904_);
    }

    void read_sheet(const std::string& part, MemorySheet& grid) {
        pugi::xml_document doc;
        zip_.load_xml(part, doc);
        const pugi::xml_node ws = child_named(doc, "worksheet");
        int row = 0;
        for (pugi::xml_node r : child_named(ws, "sheetData").children()) {
            if (local_name(r) != "row") continue;
            long long rn = 0;
            // Rows with an "r" attribute jump to that row. Rows without one follow the previous
            // row.
            if (parse_int(attr_named(r, "r").value(), rn)) {
                if (rn < 1 || rn > kMaxSheetRows) damaged(name_, "numéro de ligne invalide");
                row = static_cast<int>(rn);
            } else {
                if (++row > kMaxSheetRows) damaged(name_, "trop de lignes");
            }
            // The column restarts for each row. Cells without a reference take the column after
            // the previous cell.
            int col = 0;
            for (pugi::xml_node c : r.children()) {
                if (local_name(c) != "c") continue;
                const pugi::xml_attribute ref = attr_named(c, "r");
                if (ref) {
                    int ref_row = 0;
                    // Only the column is taken from the reference. The row always comes from the
                    // enclosing row element.
                    if (!parse_cell_ref(ref.value(), ref_row, col))
                        damaged(name_, std::string("référence de cellule invalide ") + ref.value());
                } else if (++col > kMaxSheetColumns) {
                    damaged(name_, "trop de colonnes");
                }
                std::string text = cell_text(c);
                if (text.empty()) continue;
                // Charges the column number instead of one, so a cell far to the right costs as
                // much as the width it reaches.
                budget_.spend(col);
                grid.set_cell(row, col, std::move(text));
            }
        }
        // Spreadsheet programs show a merged area's value in its first cell only.
        for (pugi::xml_node m : child_named(ws, "mergeCells").children()) {
            const std::string ref = attr_named(m, "ref").value();
            const std::size_t colon = ref.find(':');
            int r1, c1, r2, c2;
            if (colon == std::string::npos || !parse_cell_ref(ref.substr(0, colon), r1, c1) ||
                !parse_cell_ref(ref.substr(colon + 1), r2, c2))
                continue;
            // The merge loops are bounded by the grid's extent, so a huge merge area over an empty
            // region costs nothing.
            for (int rr = r1; rr <= std::min(r2, grid.row_count()); ++rr)
                for (int cc = c1; cc <= std::min(c2, grid.column_count()); ++cc)
                    if ((rr != r1 || cc != c1) && !grid.cell(rr, cc).empty())
                        grid.set_cell(rr, cc, {});
        }
    }

    const ZipPackage& zip_;
    const std::string& name_;
    CellBudget budget_;
    std::vector<std::string> shared_;
    std::vector<NumberStyle> styles_;
    bool date1904_ = false;
};

// ---------------------------------------------------------------------------------------------
// OpenDocument spreadsheet (.ods)

void collect_paragraph(const pugi::xml_node& n, std::string& out) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            out += c.value();
            continue;
        }
        if (c.type() != pugi::node_element) continue;
        const std::string_view ln = local_name(c);
        if (ln == "s") {
            // A space element carries a repeat count, clamped to 1..1000. A missing or bad count
            // gives one space.
            long long count = 1;
            parse_int(attr_named(c, "c").value(), count);
            out.append(static_cast<std::size_t>(std::clamp<long long>(count, 1, 1000)), ' ');
        } else if (ln == "tab") {
            out += '\t';
        } else if (ln == "line-break") {
            out += '\n';
        } else if (ln != "note" && ln != "annotation" && ln != "ruby-text") {
            collect_paragraph(c, out);
        }
    }
}

class OdsReader {
  public:
    OdsReader(const ZipPackage& zip, const std::string& name)
        : zip_(zip), name_(name), budget_(name) {}

    MemoryWorkbook read() {
        if (!zip_.has("content.xml")) not_a_workbook(name_, "archive zip sans feuille de calcul");
        pugi::xml_document doc;
        zip_.load_xml("content.xml", doc);
        const pugi::xml_node sheet_root =
            child_named(child_named(child_named(doc, "document-content"), "body"), "spreadsheet");
        if (!sheet_root) not_a_workbook(name_, "document OpenDocument qui n'est pas un classeur");
        MemoryWorkbook book;
        for (pugi::xml_node t : sheet_root.children()) {
            if (local_name(t) != "table") continue;
            MemorySheet grid;
            int row = 0;
            read_rows(t, grid, row);
            book.add_sheet(attr_named(t, "name").value(), std::move(grid));
        }
        if (book.sheet_count() == 0) damaged(name_, "aucune feuille");
        return book;
    }

  private:
    // A missing, unreadable or non-positive repeat attribute counts as 1.
    static long long repeat_of(const pugi::xml_node& n, std::string_view attr) {
        long long k = 1;
        if (!parse_int(attr_named(n, attr).value(), k) || k < 1) k = 1;
        return k;
    }

    std::string cell_text(const pugi::xml_node& c) const {
        std::string text;
        bool first = true;
        for (pugi::xml_node p : c.children()) {
            if (local_name(p) != "p") continue;
            if (!first) text += '\n';
            first = false;
            collect_paragraph(p, text);
        }
        // When at least one paragraph exists, its text wins, even when it is empty. Paragraphs are
        // joined with '\n'.
        if (!first) return text;
        // A cell without a displayed paragraph: fall back on its value.
        const std::string_view type = attr_named(c, "value-type").value();
        if (type == "float" || type == "percentage" || type == "currency") {
            double x = 0;
            return parse_double(attr_named(c, "value").value(), x) ? general_number(x) : "???";
        }
        if (type == "date") return iso_date_text(attr_named(c, "date-value").value());
        // The time value is returned in its raw form, without reformatting.
        if (type == "time") return attr_named(c, "time-value").value();
        if (type == "boolean")
            return attr_named(c, "boolean-value").value() == std::string("true") ? "TRUE" : "FALSE";
        if (type == "string") return attr_named(c, "string-value").value();
        return {};
    }

    // row is shared by reference, so rows inside groups keep counting from the rows before them.
    void read_rows(const pugi::xml_node& parent, MemorySheet& grid, int& row) {
        for (pugi::xml_node r : parent.children()) {
            const std::string_view ln = local_name(r);
            if (ln == "table-row-group" || ln == "table-header-rows" || ln == "table-rows") {
                read_rows(r, grid, row);
                continue;
            }
            if (ln != "table-row") continue;
            const long long repeat = repeat_of(r, "number-rows-repeated");
            std::vector<std::pair<int, std::string>> cells;  // column, text
            int col = 0;
            for (pugi::xml_node c : r.children()) {
                const std::string_view cn = local_name(c);
                if (cn != "table-cell" && cn != "covered-table-cell") continue;
                const long long crep = repeat_of(c, "number-columns-repeated");
                // A covered cell belongs to a merged area: it keeps its place, shows nothing.
                std::string text = cn == "table-cell" ? cell_text(c) : std::string();
                if (text.empty()) {
                    // Empty cells only move the column. The clamp keeps a huge repeat from
                    // overflowing without raising an error, because nothing is stored.
                    col = static_cast<int>(std::min<long long>(col + crep, kMaxSheetColumns + 1));
                    continue;
                }
                // A non-empty cell repeated past the last column is an error, because it would be
                // stored.
                if (col + crep > kMaxSheetColumns) damaged(name_, "trop de colonnes");
                budget_.spend(crep);
                for (long long k = 0; k < crep; ++k) cells.emplace_back(++col, text);
            }
            // Empty rows only move the counter, clamped like empty cells. A blank row repeated to
            // the end of the sheet therefore costs nothing.
            if (cells.empty()) {
                // Trailing blank rows come as one element repeated to the end of the sheet.
                row = static_cast<int>(std::min<long long>(row + repeat, kMaxSheetRows + 1));
                continue;
            }
            if (row + repeat > kMaxSheetRows) damaged(name_, "trop de lignes");
            // The cell loop has already charged one row's cells, so the repeats add the rest. For
            // example, 2 cells repeated 3 times cost 2 + 2 × 2 = 6.
            budget_.spend(static_cast<long long>(cells.size()) * (repeat - 1));
            for (long long k = 0; k < repeat; ++k) {
                ++row;
                for (const auto& [c, text] : cells) grid.set_cell(row, c, text);
            }
        }
    }

    const ZipPackage& zip_;
    const std::string& name_;
    CellBudget budget_;
};

}  // namespace

WorkbookFormat workbook_format(const std::filesystem::path& path) {
    const std::string ext = lower_latin(path.extension().string());
    // ".xlsm" shares the Office Open XML layout, so it is read as Xlsx.
    if (ext == ".xlsx" || ext == ".xlsm") return WorkbookFormat::Xlsx;
    if (ext == ".ods") return WorkbookFormat::Ods;
    if (ext == ".xls") return WorkbookFormat::Xls;
    return WorkbookFormat::Unknown;
}

// The format is decided from the content, not the extension. OLE2 is tested first, then a zip; a
// zip with content.xml is read as OpenDocument, and one with [Content_Types].xml as Office Open
// XML.
MemoryWorkbook read_workbook_bytes(std::string_view bytes, const std::string& name) {
    if (bytes.empty()) not_a_workbook(name, "fichier vide");
    if (bytes.starts_with(kOle2Magic)) return read_ole2_bytes(bytes, name);
    if (!bytes.starts_with("PK")) not_a_workbook(name, "contenu inconnu");
    const ZipPackage zip(bytes, name);
    // A mimetype without "spreadsheet" marks another OpenDocument type, such as a text document,
    // which is refused as not a workbook.
    if (zip.has("content.xml") && zip.has("mimetype") &&
        zip.read("mimetype").find("spreadsheet") == std::string::npos)
        not_a_workbook(name, "document OpenDocument qui n'est pas un classeur");
    if (zip.has("content.xml")) {
        // OpenDocument encrypts each part and says so in its manifest.
        if (zip.has("META-INF/manifest.xml") &&
            zip.read("META-INF/manifest.xml").find("encryption-data") != std::string::npos)
            protected_by_password(name);
        return OdsReader(zip, name).read();
    }
    if (zip.has("[Content_Types].xml")) return XlsxReader(zip, name).read();
    not_a_workbook(name, "archive zip sans feuille de calcul");
}

MemoryWorkbook open_workbook(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code ec;
    // An error while checking the path counts as no file.
    if (!std::filesystem::is_regular_file(path, ec))
        fail("Le fichier <" + name + "> n'existe pas ou n'est pas un fichier.");
    // Always a fresh copy: the file may be open, or have been saved again since the last import.
    RemoveOnExit copy{temporary_copy_path(path.extension().string())};
    if (!std::filesystem::copy_file(path, copy.path,
                                    std::filesystem::copy_options::overwrite_existing, ec)) {
        fail(import_message(1122) + name + "\n" + import_message(1123) + copy.path.string() + "\n" +
             import_message(1124) + "\n" + import_message(1125) + "\n(" + ec.message() + ")");
    }
    std::string bytes;
    try {
        bytes = read_file_bytes(copy.path);
    } catch (const FileError& e) {
        // File read errors become WorkbookError, so callers need to catch only one exception type.
        fail(e.what());
    }
    // Messages name the user's file, not the temporary copy.
    return read_workbook_bytes(bytes, name);
}

}  // namespace hydrales
