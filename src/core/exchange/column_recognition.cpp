/*
 * Matches column headers of imported sheets to the standard header names and prepares their values
 * for the analysis table. Headers are upper-cased with upper_latin and cut of their unit part.
 * They are then checked against built-in French names, against a user synonym file loaded into
 * HeaderSynonyms, and by per-target rules. recognise_header may also set a conductivity factor in
 * the shared RecognitionContext. Other helpers find the name and place header cells, normalise
 * numeric text to the current decimal separator, pad values for alignment, convert ion values in
 * meq/L or mmol/L back to mg/L, and restore accented letters garbled by a Windows-1252 reading.
 */
#include "core/exchange/column_recognition.h"

#include <algorithm>
#include <array>

#include "core/chem/ion_table.h"
#include "core/table/cells.h"
#include "core/table/parameter_catalogue.h"
#include "core/text/encoding.h"
#include "core/text/files.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

bool starts_with(std::string_view s, std::string_view prefix) {
    return s.starts_with(prefix);
}
bool contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

// Number of characters of UTF-8 text (continuation bytes not counted).
int utf8_length(std::string_view s) {
    // Counts each byte whose top two bits are not 10, that is each lead byte, so "°C" is 3 bytes
    // but 2 characters.
    return static_cast<int>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool is_letter_byte(char c) {
    const auto b = static_cast<unsigned char>(c);
    // Every byte of a multi-byte UTF-8 sequence counts as a letter, so an accented letter next to
    // "MS" keeps it from reading as a unit.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || b >= 0x80;
}

// A bracket holding an oxidation state, as in "FE(II)", belongs to the name, not to a unit.
bool is_valence_bracket(std::string_view s, std::size_t open) {
    const std::size_t close = s.find(')', open);
    if (close == std::string_view::npos) return false;
    const std::string inner = upper_latin(trim_view(s.substr(open + 1, close - open - 1)));
    static const std::array<const char*, 6> romans = {"I", "II", "III", "IV", "V", "VI"};
    return std::find(romans.begin(), romans.end(), inner) != romans.end();
}

// Cuts a header at its first "(" and its first "[" (the unit part).
std::string cut_unit(std::string_view s, bool keep_valence) {
    std::size_t cut = s.find('[');
    std::size_t open = s.find('(');
    // Each valence bracket is skipped by searching for the next "(" after its ")". "FE(II) (MG/L)"
    // is then cut at the second bracket, giving "FE(II) "; without keep_valence it gives "FE".
    while (keep_valence && open != std::string_view::npos && is_valence_bracket(s, open))
        open = s.find('(', s.find(')', open));
    // npos is the largest size_t, so min picks whichever bracket comes first. It yields npos, and
    // keeps the whole text, only when neither bracket exists.
    cut = std::min(cut, open);
    return std::string(s.substr(0, cut == std::string_view::npos ? s.size() : cut));
}

// The upper-case header with its unit cut off and its charge signs turned into spaces.
std::string recognition_form(std::string_view upper) {
    std::string u = cut_unit(upper, false);
    // Signs become spaces rather than vanishing, so "HCO3-" trims to "HCO3" and "NO3-N" becomes
    // "NO3 N".
    std::replace(u.begin(), u.end(), '+', ' ');
    std::replace(u.begin(), u.end(), '-', ' ');
    return trim(u);
}

// "MS" standing as a unit word (mS/cm, mS), not inside another word.
bool announces_millisiemens(std::string_view upper) {
    // Every occurrence is tried. "COND (MS/CM)" matches at the unit, while "MMS" or "MSA" do not,
    // because a letter sits next to the pair.
    for (std::size_t p = upper.find("MS"); p != std::string_view::npos;
         p = upper.find("MS", p + 1)) {
        const bool before_ok = p == 0 || !is_letter_byte(upper[p - 1]);
        const bool after_ok = p + 2 >= upper.size() || !is_letter_byte(upper[p + 2]);
        if (before_ok && after_ok) return true;
    }
    return false;
}

struct Synonym {
    const char* upper;
    const char* standard;
};

}  // namespace

std::optional<ImportUnit> import_unit_from_text(std::string_view text) {
    std::string t;
    // Blanks and line ends are dropped before lower-casing, so " MG / L " reads as "mg/l". Any
    // other text, including an empty one, gives no unit.
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') t += c;
    t = ascii_lower(t);
    if (t == "mg" || t == "mg/l") return ImportUnit::MgPerLitre;
    if (t == "meq" || t == "meq/l") return ImportUnit::MeqPerLitre;
    if (t == "mmol" || t == "mmol/l") return ImportUnit::MmolPerLitre;
    return std::nullopt;
}

const char* import_unit_text(ImportUnit unit) {
    // MgPerLitre, and any value outside the three enumerators, falls through to "mg/L".
    switch (unit) {
        case ImportUnit::MeqPerLitre:
            return "meq/L";
        case ImportUnit::MmolPerLitre:
            return "mmol/L";
        case ImportUnit::MgPerLitre:
            break;
    }
    return "mg/L";
}

std::string upper_latin(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        char& c = out[i];
        // Only ASCII a-z and two-byte letters led by 0xC3 change; every other byte, including
        // other multi-byte sequences, is copied.
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (static_cast<unsigned char>(c) == 0xC3 && i + 1 < out.size()) {
            // U+00E0..U+00FE (except U+00F7) upper-case by taking 0x20 from the second byte.
            const auto b = static_cast<unsigned char>(out[i + 1]);
            if (b >= 0xA0 && b <= 0xBE && b != 0xB7) out[i + 1] = static_cast<char>(b - 0x20);
            // The second byte is always skipped, so it is never taken as a lead byte itself.
            ++i;
        }
    }
    return out;
}

HeaderSynonyms HeaderSynonyms::load(const std::filesystem::path& file) {
    std::error_code ec;
    // A missing path, or one that is not a regular file, gives an empty synonym set. The
    // error_code overload keeps the check from throwing.
    if (!std::filesystem::is_regular_file(file, ec)) return {};
    return from_lines(split_lines(decode_user_text(read_file_bytes(file))));
}

HeaderSynonyms HeaderSynonyms::from_lines(const std::vector<std::string>& lines) {
    HeaderSynonyms result;
    for (const auto& raw : lines) {
        const std::string line = trim(raw);
        // Blank lines and lines starting with an apostrophe are skipped.
        if (line.empty() || line[0] == '\'') continue;
        Line entry;
        for (const auto& field : split(line, ',')) {
            const std::string f = trim(field);
            if (f.empty()) continue;
            // The first non-empty field is the standard, kept as written, and is also stored
            // upper-cased as field 0. So " , Ca, Calcium" gives standard "Ca" with fields "CA" and
            // "CALCIUM".
            if (entry.upper_fields.empty()) entry.standard = f;
            entry.upper_fields.push_back(upper_latin(f));
        }
        // A line holding only commas or blanks adds nothing.
        if (!entry.upper_fields.empty()) result.lines_.push_back(std::move(entry));
    }
    return result;
}

bool HeaderSynonyms::lists(std::string_view standard, std::string_view upper_header) const {
    for (const auto& line : lines_) {
        // The standard is compared exactly as written, and every line naming it is searched, so
        // one standard may span several lines.
        if (line.standard != standard) continue;
        // The search starts after field 0, so the standard's own upper-cased spelling is not a
        // synonym of itself.
        if (std::find(line.upper_fields.begin() + 1, line.upper_fields.end(), upper_header) !=
            line.upper_fields.end())
            return true;
    }
    return false;
}

std::string HeaderSynonyms::standard_for(std::string_view upper_header) const {
    // Unlike lists, field 0 also matches here. The first line holding the header wins, and an
    // empty result means no line does.
    for (const auto& line : lines_)
        if (std::find(line.upper_fields.begin(), line.upper_fields.end(), upper_header) !=
            line.upper_fields.end())
            return line.standard;
    return {};
}

bool recognise_header(std::string_view cell, std::string_view target, RecognitionContext& ctx) {
    const std::string original = trim(cell);
    std::string s = original;
    if (s.empty()) return false;
    // An exact match of the trimmed text ends the search before any upper-casing; an empty cell
    // matches nothing.
    if (s == target) return true;
    // V is the whole upper-cased header, units included. U is its recognition form, which the
    // rules below use.
    const std::string V = upper_latin(s);
    std::string U = recognition_form(V);

    // A "CO3H…" header is bicarbonate, never carbonate.
    if (target == "CO3" && starts_with(U, "CO3H")) return false;

    // French long names and usual spellings that stand for a whole header.
    static const std::array<Synonym, 21> whole = {{
        {"CONDUCTIVITÉ À 25°C", "c25°C"},
        {"FER", "Fer"},
        {"FLUOR", "F"},
        {"MAGNÉSIUM", "Mg"},
        {"MAGNESIUM", "Mg"},
        {"MANGANÈSE", "Mn"},
        {"MANGANESE", "Mn"},
        {"NITRATES", "NO3"},
        {"NITRITES", "NO2"},
        {"POTASSIUM", "K"},
        {"POTENTIEL EN HYDROGÈNE (PH)", "pH"},
        {"POTENTIEL REDOX", "eH"},
        {"SILICE", "SiO2"},
        {"SODIUM", "Na"},
        {"SULFATES", "SO4"},
        {"HYDROGÉNOCARBONATES", "HCO3"},
        {"ORTHOPHOSPHATES", "PO4"},
        {"DÉBIT", "Débit"},
        {"GROUPE", "Groupe"},
        {"GROUPES", "Groupe"},
        {"PH", "pH"},
    }};
    // CALCIUM and CHLORURES rewrite U instead of s, so they go on through the target rules: "CA"
    // for Ca and "CL" through the prefix rule. The other long names replace s and must then equal
    // the target.
    if (V == "CALCIUM") {
        U = "CA";
    } else if (V == "CHLORURES") {
        U = "CL";
    } else {
        // Names are compared with V, units included, so only a bare long name matches; "SODIUM
        // (MG/L)" does not.
        for (const auto& w : whole)
            if (V == w.upper) {
                s = w.standard;
                break;
            }
    }
    if (s == target) return true;

    // The synonym file is checked with the full upper-cased header, unit part included, after the
    // exact and long-name matches.
    if (ctx.synonyms && ctx.synonyms->lists(target, upper_latin(original))) return true;

    if (target == "c25°C") {
        // Any header holding C.E., COND or C25°C is taken as conductivity.
        if (contains(U, "C.E.") || contains(U, "COND") || contains(U, "C25°C")) {
            // The unit is read on the whole header: "(mS/cm)" lies inside the cut-off part.
            if (announces_millisiemens(V)) ctx.conductivity_factor = 1000;
            return true;
        }
        return false;
    }
    // A header starting with CA is refused when it holds CAT, as in cations.
    if (target == "Ca") return starts_with(U, "CA") && !contains(U, "CAT");
    // K and Na accept only the exact recognition form, so longer names that start with those
    // letters are refused.
    if (target == "K") return U == "K";
    if (target == "HCO3") {
        if (starts_with(U, "BICARB") || starts_with(U, "CO3H")) return true;
    } else if (target == "Li+") {
        if (U == "LI") return true;
    } else if (target == "T°C") {
        if (starts_with(U, "T°")) return true;
    } else if (target == "Débit") {
        if (starts_with(U, "DEBIT")) return true;
    } else if (target == "TAC") {
        if (starts_with(U, "TAC")) return true;
    } else if (target == "SO4") {
        // Accepts a zero typed for the letter O.
        if (starts_with(U, "S04")) return true;
    } else if (target == "Na") {
        return U == "NA";
    } else if (target == "Libellé") {
        // A SAMPLESITENAME header counts as the label only while ctx.header_row_has_libell is
        // unset.
        if (contains(U, "LIBEL") ||
            (starts_with(U, "SAMPLESITENAME") && !ctx.header_row_has_libell))
            return true;
    } else if (target == "Date") {
        if (contains(U, "DATE")) return true;
    }
    // These short targets skip the prefix rule, which would let "FER" pass for F, "PHOSPHATES" for
    // pH or "ALCALINITE" for Al. Ca, K and Na have already returned above.
    static const std::array<std::string_view, 6> excluded = {"K", "Ca", "F", "Na", "Al", "pH"};
    const int len = utf8_length(target);
    // The prefix rule covers targets of 1 to 4 characters. "Mg" takes "MG (mg/L)", since U is
    // "MG"; "T°C" counts 3 characters although it has 4 bytes.
    if (len >= 1 && len <= 4 &&
        std::find(excluded.begin(), excluded.end(), target) == excluded.end()) {
        // A target with a charge sign is read like the header, so that "HS-" meets "HS- (mg/L)";
        // it must then be the whole name, or "Li+" would take "Libellé".
        const std::string upper_target = upper_latin(target);
        const std::string key = recognition_form(upper_target);
        if (key != upper_target) return U == key;
        // Without a sign, the header need only start with the key, so "NO3 (MG/L)" and "NO3-N"
        // both match "NO3".
        return starts_with(U, key);
    }
    return false;
}

std::string header_synonym(std::string_view upper_field, const HeaderSynonyms& synonyms) {
    // Valence brackets stay, so "FE(II) (MG/L)" keeps "FE(II)" and loses only the unit.
    const std::string field = trim(cut_unit(upper_field, true));
    static const std::array<Synonym, 16> exact = {{
        {"CALCIUM", "CA"},
        {"ALUMINIUM", "Al"},
        {"CHLORURES", "CL"},
        {"FER", "Fer"},
        {"FLUOR", "F"},
        {"MAGNESIUM", "Mg"},
        {"MANGANESE", "Mn"},
        {"NITRATES", "NO3"},
        {"NITRITES", "NO2"},
        {"POTASSIUM", "K"},
        {"POTENTIEL REDOX", "eH"},
        {"SILICE", "SiO2"},
        {"SODIUM", "Na"},
        {"SULFATES", "SO4"},
        {"HYDROGÉNOCARBONATES", "HCO3"},
        {"ORTHOPHOSPHATES", "PO4"},
    }};
    // The built-in names are checked first and win over the synonym file. Their results mix cases
    // ("CA", "Al"), which header_key upper-cases anyway.
    for (const auto& e : exact)
        if (field == e.upper) return e.standard;
    std::string standard = synonyms.standard_for(field);
    // An unknown field comes back as its trimmed, unit-cut, upper-case text.
    return standard.empty() ? field : standard;
}

std::string header_key(std::string_view text, const HeaderSynonyms& synonyms) {
    std::string s;
    // Signs and quotes are stripped anywhere in the text before matching, so a quoted Na+ (mg/L)
    // keys as "NA" unless the synonym file maps "NA".
    for (char c : text)
        if (c != '+' && c != '-' && c != '"') s += c;
    return upper_latin(header_synonym(upper_latin(trim(s)), synonyms));
}

namespace {

template <typename Match>
HeaderPosition scan_sheet(const SheetGrid& sheet, int max_col, int max_row, Match match) {
    // Scans column by column, top to bottom within each, over at most max_col by max_row cells
    // clipped to the sheet. The first match comes back with its original text; a default
    // HeaderPosition means no cell matched.
    const int cols = std::min(max_col, sheet.column_count());
    const int rows = std::min(max_row, sheet.row_count());
    for (int c = 1; c <= cols; ++c)
        for (int r = 1; r <= rows; ++r) {
            std::string text = sheet.cell(r, c);
            if (match(upper_latin(text))) return {r, c, std::move(text)};
        }
    return {};
}

}  // namespace

HeaderPosition find_name_header(const SheetGrid& sheet) {
    // Searches 40 rows by 255 columns for the first cell whose upper-cased text holds NOM or NAME,
    // or starts with SAMPLE.
    return scan_sheet(sheet, 255, 40, [](const std::string& u) {
        return contains(u, "NOM") || (contains(u, "NAME") && !contains(u, "SAMPLESITENAME")) ||
               starts_with(u, "SAMPLE");
    });
}

HeaderPosition find_place_header(const SheetGrid& sheet) {
    // The place header must hold LIEU within the top-left 5 by 5 cells.
    return scan_sheet(sheet, 5, 5, [](const std::string& u) { return contains(u, "LIEU"); });
}

std::string normalise_value(std::string_view text) {
    std::string s = trim(text);
    // Either decimal mark counts here, so that "1,234,567" reads as a number whatever D is.
    const bool numeric = !s.empty() && s != "-" && std::count(s.begin(), s.end(), '/') <= 1 &&
                         std::all_of(s.begin(), s.end(), [](char c) {
                             return c == '*' || c == '+' || c == '-' || c == '/' ||
                                    (c >= '0' && c <= '9') || c == 'E' || c == '.' || c == ',';
                         });
    // Text made of anything besides digits, signs, *, E, the marks and at most one slash becomes a
    // single space, as do an empty cell and a lone "-". A lower-case e is not accepted.
    if (!numeric) return " ";
    const auto is_mark = [](char c) { return c == '.' || c == ','; };
    // With a single mark nothing is removed, so "1,234" stays the decimal 1.234 in the current
    // separator.
    if (std::count_if(s.begin(), s.end(), is_mark) > 1 && s.find('|') == std::string::npos) {
        // first and last are the kinds of the first and last marks. "1.234.567,8" has first '.'
        // and last ',', so every dot goes, leaving 1234567,8 before the separator swap.
        const char first = *std::find_if(s.begin(), s.end(), is_mark);
        const char last = *std::find_if(s.rbegin(), s.rend(), is_mark);
        if (first == last) {
            // "1,234,567": every mark separates thousands.
            std::erase_if(s, is_mark);
        } else {
            // "1.234,5": the first kind separates thousands, the last one is the decimal mark.
            std::erase(s, first);
        }
    }
    const char d = decimal_separator();
    // Every remaining mark becomes the current decimal separator, so "2.5" and "2,5" end up the
    // same.
    std::replace_if(s.begin(), s.end(), is_mark, d);
    return s;
}

std::string align_value(std::string_view text, int width) {
    const char d = decimal_separator();
    // Only the digits before the decimal separator are counted, or every character when there is
    // none. Width 4 with "12,5" and separator ',' gives have = 2.
    const std::size_t dp = text.find(d);
    int have = 0;
    if (dp == std::string_view::npos) {
        have = utf8_length(text);
    } else {
        for (std::size_t i = 0; i < dp; ++i)
            if (text[i] >= '0' && text[i] <= '9') ++have;
    }
    std::string out;
    // Two spaces are added per missing digit, 4 in that example. A text already that wide, or a
    // width of 0 or less, gets none.
    if (have < width) out.assign(static_cast<std::size_t>(2 * (width - have)), ' ');
    out += text;
    return out;
}

bool in_ion_block(std::string_view header) {
    // Walks the standard columns in catalogue order and matches only from "Ca" through "SiO2"
    // inclusive; the comparison is exact and case-sensitive.
    const auto& cols = standard_columns();
    bool inside = false;
    for (const auto& c : cols) {
        if (c.header == "Ca") inside = true;
        if (inside && c.header == header) return true;
        if (c.header == "SiO2") break;
    }
    return false;
}

std::optional<IonMassCharge> import_ion_mass_charge(std::string_view header) {
    // The table is built on the first call and reused; index 0 from index_of means the header
    // names no known ion.
    static const IonTable ions;
    const int index = ions.index_of(trim_view(header));
    if (index == 0) return std::nullopt;
    const IonRecord& r = ions.record(index);
    return IonMassCharge{r.molar_mass, r.charge};
}

std::string to_mg_per_litre(std::string_view text, std::string_view header, ImportUnit unit) {
    // Values already in mg/L, headers outside the ion block and ions without a table entry come
    // back unchanged.
    if (unit == ImportUnit::MgPerLitre || !in_ion_block(header)) return std::string(text);
    const auto ion = import_ion_mass_charge(header);
    if (!ion) return std::string(text);
    double x = cell_number(text);
    // meq/L divides by |charge| and then multiplies by molar mass; mmol/L, and meq/L of a neutral
    // species, only multiply. Example: 2 meq/L with charge 2 and molar mass 40 gives 40 mg/L.
    if (unit == ImportUnit::MeqPerLitre && ion->charge != 0) {
        x = x / std::abs(ion->charge) * ion->molar_mass_g_per_mol;
    } else {
        x = x * ion->molar_mass_g_per_mol;
    }
    // A zero result, as from an empty cell, becomes an empty string instead of a written 0.
    if (x == 0) return {};
    return padFixed(x, 4, 3);
}

std::string repair_utf8(std::string_view line) {
    static const std::array<const char*, 10> letters = {"é", "°", "ô", "è", "ç",
                                                        "à", "â", "ê", "î", "û"};
    std::string s(line);
    // Passes repeat until one changes nothing, capped at the line's byte length so the loop always
    // ends.
    const std::size_t max_passes = s.size();
    for (std::size_t pass = 0; pass < max_passes; ++pass) {
        bool changed = false;
        for (const char* letter : letters) {
            // The letter's UTF-8 bytes read as Windows-1252 characters.
            const std::string garbled = cp1252_to_utf8(letter);
            if (s.find(garbled) == std::string::npos) continue;
            s = replace_all(std::move(s), garbled, letter);
            changed = true;
        }
        if (!changed) break;
    }
    return s;
}

}  // namespace hydrales
