/*
 * Fills the equilibrium-constant table from a PHREEQC-format database or from a comma-separated
 * saved copy, and writes that copy back. For a database, read_database skips to SOLUTION_SPECIES
 * and passes each line to a layout lambda (tab- or space-indented) that classes it as entry
 * header, reaction or value line for DatabaseReader. The reader gathers one entry's values and
 * writes them into its row when the next header, PHASES or the end arrives; name_silica_rows then
 * renames the silica rows. load_constant_table tries the saved copy, then the database, then
 * built-in rows, completing required rows and computing K at 25 °C.
 */
#include "core/chem/constant_database.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "core/table/cells.h"
#include "core/text/encoding.h"
#include "core/text/files.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

namespace fs = std::filesystem;
using Col = ConstantTable::Column;

// Splits at one separator character, runs counting as one, leading and trailing separators
// ignored, fields trimmed of spaces.
std::vector<std::string> fields_at(std::string_view line, char sep) {
    // Empty fields are dropped, so "a,,b," gives two fields, not four.
    std::vector<std::string> out;
    for (const std::string& f : split(line, sep)) {
        std::string t = trim_spaces(f);
        if (!t.empty()) out.push_back(std::move(t));
    }
    return out;
}

// Splits at spaces and tabs alike, so that "log_k\t-9.83" and "log_k -9.83" read the same.
std::vector<std::string> words(std::string_view line) {
    std::string s(line);
    std::replace(s.begin(), s.end(), '\t', ' ');
    return fields_at(s, ' ');
}

bool contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

// A name number of the database comments: digits, decimal marks, signs and 'E' only.
bool is_name_number(std::string_view s) {
    // "13" and "1.2E-3" qualify. "--" or "." alone do not, since at least one digit is required,
    // and a lowercase 'e' disqualifies the text.
    if (s.empty()) return false;
    bool digit = false;
    for (char c : s) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '.' && c != ',' && c != '+' && c != '-' && c != 'E')
            return false;
    }
    return digit;
}

// Reads a whole field as a number ('.' or ','), nothing when any character is left over.
std::optional<double> parse_number(std::string_view text) {
    std::string s(trim_view(text));
    if (s.empty()) return std::nullopt;
    // Example: "-9,83" reads as −9.83. "12abc" gives nothing because strtod stops before the end,
    // and infinities and NaN are rejected too.
    std::replace(s.begin(), s.end(), ',', '.');
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The number text as a cell holds it: the database's own digits with D as decimal mark.
std::string cell_text(std::string_view number) {
    // The written digits are kept rather than the parsed value reformatted, so trailing zeros
    // survive; only the decimal mark changes.
    std::string s(number);
    for (char& c : s)
        if (c == '.' || c == ',') c = decimal_separator();
    return s;
}

// Eight significant digits, enough for an enthalpy converted from kJ or J.
std::string significant(double v) {
    char buf[64];
    // Example: −5 kJ becomes −5 / 4.184, written as "-1.1950287".
    std::snprintf(buf, sizeof buf, "%.8g", v);
    return buf;
}

// Converts a reaction enthalpy to kcal/mol from the unit word that follows it; the database
// format takes kJ/mol when no unit is written.
std::optional<double> enthalpy_factor_to_kcal(std::string_view unit) {
    std::string u = ascii_lower(unit);
    // Example: "kJ/mol." loses the dot, then "/mol", leaving "kj" and the factor 1/4.184. The size
    // test keeps a bare "/mol" from being emptied.
    if (!u.empty() && u.back() == '.') u.pop_back();
    for (std::string_view suffix : {"/mol", "/mole"})
        if (u.size() > suffix.size() && u.ends_with(suffix)) u.resize(u.size() - suffix.size());
    // An empty unit, when no word follows the number, is read as kJ.
    if (u.empty() || u == "kj" || u == "kjoules" || u == "kilojoules") return 1.0 / 4.184;
    if (u == "kcal" || u == "kcals" || u == "kilocalories") return 1.0;
    if (u == "cal" || u == "cals" || u == "calories") return 1.0 / 1000.0;
    if (u == "j" || u == "joule" || u == "joules") return 1.0 / 4184.0;
    return std::nullopt;
}

// One reaction side as sorted (coefficient, species) terms, charges written as "-2"/"+2".
std::vector<std::pair<std::string, std::string>> reaction_side(std::string_view side) {
    std::vector<std::pair<std::string, std::string>> terms;
    // The padding lets " + " separate terms at the ends too, while a charge sign with no space
    // before it stays in its species. Example: "H+ + OH-" splits into "H+" and "OH-".
    std::string s = " " + std::string(side) + " ";
    std::replace(s.begin(), s.end(), '\t', ' ');
    for (std::string term : split(replace_all(s, " + ", "\x01"), '\x01')) {
        term = trim(term);
        std::string coef;
        // Leading digits and dots form the coefficient: "2 H+" gives ("2", "H+"), and "H2O" gets
        // the coefficient "1".
        while (!term.empty() &&
               (std::isdigit(static_cast<unsigned char>(term[0])) || term[0] == '.'))
            coef += term[0], term.erase(0, 1);
        term = trim(term);
        if (coef.empty()) coef = "1";
        // Charges are normalised, so "CO3--" becomes "CO3-2" and "Na+1" becomes "Na+".
        for (const char* sign : {"-", "+"}) {
            const std::string twice = std::string(sign) + sign;
            if (term.ends_with(twice)) term.replace(term.size() - 2, 2, std::string(sign) + "2");
            if (term.ends_with(std::string(sign) + "1")) term.pop_back();
        }
        if (!term.empty()) terms.emplace_back(coef, term);
    }
    // Sorting makes the order of the terms irrelevant.
    std::sort(terms.begin(), terms.end());
    return terms;
}

// Tells whether two reaction texts describe the same reaction, whatever their spacing, the
// order of their terms and the writing of the charges.
bool same_reaction(std::string_view a, std::string_view b) {
    // Remarks after '#' are ignored, and a text without '=' never matches.
    auto strip = [](std::string_view r) {
        const std::size_t hash = r.find('#');
        return r.substr(0, hash);
    };
    a = strip(a);
    b = strip(b);
    const std::size_t ea = a.find('='), eb = b.find('=');
    if (ea == std::string_view::npos || eb == std::string_view::npos) return false;
    // Each text is split at its first '=', and both sides must match term for term.
    return reaction_side(a.substr(0, ea)) == reaction_side(b.substr(0, eb)) &&
           reaction_side(a.substr(ea + 1)) == reaction_side(b.substr(eb + 1));
}

struct SilicaConstant {
    const char* name;
    const char* reaction;
};
// kSilica lists the reactions whose rows get the fixed names Ki13 and Ki14 in name_silica_rows.
constexpr SilicaConstant kSilica[] = {
    {"Ki13", "H4SiO4 = H3SiO4- + H+"},
    {"Ki14", "H4SiO4 = H2SiO4-2 + 2 H+"},
};

// The values one database entry gives, kept apart for the lines that are written out and the
// ones that are commented out ("#  log_k ...").
struct EntryValues {
    std::optional<std::string> reaction, log_k, delta_h;
    std::optional<std::vector<std::string>> analytical;
};

// DatabaseReader keeps the state of one read: row_ for the current entry (-1 when none), its
// written-out and commented-out values, and the name prefix, which switches from "i" to "p" at
// PHASES. Each header and each PHASES first closes the previous entry, so values always land in
// the row of the header above them.
class DatabaseReader {
  public:
    DatabaseReader(ConstantTable& table, ConstantLoadReport& report, std::string path)
        : table_(table), report_(report), path_(std::move(path)) {}

    // Lines before the SOLUTION_SPECIES keyword are passed over.
    void before_species(std::string_view line) {
        if (trim_spaces(line) == "SOLUTION_SPECIES") in_species_ = true;
    }
    bool in_species() const { return in_species_; }

    // The constant name comes from the first rule that matches. A mineral word anywhere in the
    // text gives a fixed name ("Dolomite" only without "(d)"). Otherwise a numeric name number
    // gives "K", the prefix and the number ("13" gives "Ki13" before PHASES and "Kp13" after).
    // Otherwise the name is "K" plus the first three characters of the first word.
    void header(std::string_view text, std::string_view name_number) {
        finish_entry();
        const std::vector<std::string> w = words(text);
        const std::string first = w.empty() ? std::string() : w.front();
        std::string cste;
        if (contains(text, "Calcite"))
            cste = "Kc";
        else if (contains(text, "Aragonite"))
            cste = "Kr";
        else if (contains(text, "Dolomite") && !contains(text, "(d)"))
            cste = "Kd";
        else if (contains(text, "Gypsum"))
            cste = "Kg";
        else if (contains(text, "Anhydrite"))
            cste = "Ka";
        else if (is_name_number(name_number))
            cste = "K" + prefix_ + std::string(name_number);
        else
            cste = "K" + first.substr(0, 3);
        row_ = table_.append_row();
        table_.set_cell(row_, Col::kName, first);
        table_.set_cell(row_, Col::kConstant, cste);
    }

    void phases() {
        finish_entry();
        prefix_ = "p";
        // This is recorded after the last species entry is closed, so it is the last row from
        // SOLUTION_SPECIES.
        report_.last_species_row = table_.row_count() - 1;
        seen_phases_ = true;
    }

    void reaction(std::string text, bool commented, int line_no) {
        // A later reaction line of the same kind replaces an earlier one for the entry.
        if (!has_row(line_no, text)) return;
        slot(commented).reaction = std::move(text);
    }

    // Reads the log_k, delta_h and analytical lines; a "#" starts a remark and ";" separates
    // several keywords written on one line, as the database format allows.
    void value_line(std::string_view line, bool commented, int line_no) {
        // The remark is cut before the ';' split, so a ';' inside a remark starts no keyword.
        line = line.substr(0, line.find('#'));
        for (const std::string& part : split(line, ';')) keyword_line(part, commented, line_no);
    }

    void keyword_line(std::string_view line, bool commented, int line_no) {
        // Keywords are matched as substrings in this order, so a line naming several is read by
        // the first match only.
        if (contains(line, "log_k")) {
            if (!has_row(line_no, line)) return;
            const std::vector<std::string> w = words(line);
            // A log_k without a readable number is reported and leaves any earlier value of the
            // entry in place.
            if (w.size() < 2 || !parse_number(w[1])) {
                warn(line_no, "log_k without a number: \"" + trim(line) + "\"");
                return;
            }
            slot(commented).log_k = cell_text(w[1]);
        } else if (contains(line, "delta_h")) {
            if (!has_row(line_no, line)) return;
            const std::vector<std::string> w = words(line);
            const std::optional<double> v = w.size() >= 2 ? parse_number(w[1]) : std::nullopt;
            if (!v) {
                warn(line_no, "delta_h without a number: \"" + trim(line) + "\"");
                return;
            }
            // The word after the number is the unit, and a missing word means kJ/mol.
            const std::string unit = w.size() >= 3 ? w[2] : std::string();
            std::optional<double> factor = enthalpy_factor_to_kcal(unit);
            if (!factor) {
                warn(line_no, "delta_h unit \"" + unit + "\" not known, read as kJ/mol");
                factor = 1.0 / 4.184;
            }
            // A kcal value keeps its written digits. Any other unit is converted and rewritten
            // with eight significant digits.
            slot(commented).delta_h =
                *factor == 1.0 ? cell_text(w[1]) : cell_text(significant(*v * *factor));
        } else if (contains(line, "analytic")) {
            if (!has_row(line_no, line)) return;
            const std::vector<std::string> w = words(line);
            std::vector<std::string> coefs;
            // Only coefficients one to five have columns, and a bad one among them drops the whole
            // line. From the sixth coefficient on, nonzero values are reported and dropped, while
            // zeros are dropped silently.
            for (std::size_t i = 1; i < w.size() && i <= 5; ++i) {
                if (!parse_number(w[i])) {
                    warn(line_no, "analytical coefficient \"" + w[i] + "\" is not a number");
                    return;
                }
                coefs.push_back(cell_text(w[i]));
            }
            for (std::size_t i = 6; i < w.size(); ++i) {
                const std::optional<double> extra = parse_number(w[i]);
                if (!extra || *extra != 0.0)
                    warn(line_no, "analytical coefficient " + std::to_string(i) + " (\"" + w[i] +
                                      "\") has no column and is ignored");
            }
            slot(commented).analytical = std::move(coefs);
        }
    }

    void finish(bool stopped_at_exchange) {
        // A missing SOLUTION_SPECIES means nothing was read. stopped_at_exchange false means
        // EXCHANGE_MASTER_SPECIES was never reached.
        finish_entry();
        if (!in_species_)
            warn(0, "no SOLUTION_SPECIES block: not a PHREEQC database");
        else if (!stopped_at_exchange)
            warn(0, std::string("the file ends before ") +
                        (seen_phases_ ? "EXCHANGE_MASTER_SPECIES" : "PHASES") +
                        ": it may be cut short");
    }

    void warn(int line_no, const std::string& what) {
        // A line number of 0 leaves the line out of the message.
        std::string m = path_;
        if (line_no > 0) m += ", line " + std::to_string(line_no);
        report_.messages.push_back(m + ": " + what);
    }

  private:
    EntryValues& slot(bool commented) { return commented ? commented_ : active_; }

    bool has_row(int line_no, std::string_view line) {
        // row_ is -1 before the first header and after each PHASES until the next header.
        if (row_ > 0) return true;
        warn(line_no, "value before any species name, ignored: \"" + trim(line) + "\"");
        return false;
    }

    // Writes the values of the entry that just ended into its row.
    void finish_entry() {
        if (row_ > 0) {
            // An entry written out ignores its commented-out lines (an older reaction, an
            // expression set aside); an entry that is wholly commented out is shown as written.
            const bool active = active_.reaction.has_value();
            auto pick = [&](auto member) {
                return (active || (active_.*member)) ? (active_.*member) : (commented_.*member);
            };
            if (auto r = pick(&EntryValues::reaction)) table_.set_cell(row_, Col::kReaction, *r);
            if (auto k = pick(&EntryValues::log_k)) table_.set_cell(row_, Col::kLogK25, *k);
            if (auto h = pick(&EntryValues::delta_h)) table_.set_cell(row_, Col::kDeltaH, *h);
            // An analytical expression fills columns A to A+4, blanking those it does not give. It
            // then replaces log K at 25 °C with calcul_log_K at 298.15 K rounded to two decimals,
            // overriding any log_k line.
            if (auto a = pick(&EntryValues::analytical)) {
                for (int i = 0; i < 5; ++i)
                    table_.set_cell(row_, Col::kA + i,
                                    i < static_cast<int>(a->size()) ? (*a)[i] : std::string());
                table_.set_cell(row_, Col::kLogK25,
                                format_decimals(table_.calcul_log_K(row_, 298.15), 2));
            }
        }
        // The reset keeps lines read after PHASES or before the next header out of this row.
        row_ = -1;
        active_ = {};
        commented_ = {};
    }

    ConstantTable& table_;
    ConstantLoadReport& report_;
    std::string path_;
    std::string prefix_ = "i";
    bool in_species_ = false;
    bool seen_phases_ = false;
    int row_ = -1;
    EntryValues active_, commented_;
};

// Names the silicic-acid constants by their reactions rather than by the numbering of the
// database comments, which differs between versions of the file.
void name_silica_rows(ConstantTable& table, int first, int end) {
    // Within the new rows, the first row whose reaction matches takes the name. Every other row
    // carrying that name, later matching ones included, becomes "K" plus three characters of its
    // species name, and when nothing matches, rows named by the database numbering lose the name
    // too.
    for (const SilicaConstant& s : kSilica) {
        int found = -1;
        for (int r = first; r < end; ++r) {
            if (same_reaction(table.cell(r, Col::kReaction), s.reaction)) {
                if (found < 0) found = r;
            } else if (table.cell(r, Col::kConstant) == s.name) {
                table.set_cell(r, Col::kConstant, "K" + table.cell(r, Col::kName).substr(0, 3));
            }
        }
        if (found >= 0) {
            for (int r = first; r < end; ++r)
                if (r != found && table.cell(r, Col::kConstant) == s.name)
                    table.set_cell(r, Col::kConstant, "K" + table.cell(r, Col::kName).substr(0, 3));
            table.set_cell(found, Col::kConstant, s.name);
        }
    }
}

template <class Layout>
void read_database(ConstantTable& table, const std::vector<std::string>& lines,
                   ConstantLoadReport& report, Layout layout) {
    // Messages name the report's file, or the default database name when it is empty.
    const std::string where =
        report.file.empty() ? std::string(kDatabaseFileName) : report.file.string();
    DatabaseReader reader(table, report, where);
    // Only rows added from here on are searched for silica reactions.
    const int first = table.row_count();
    bool stopped = false;
    for (std::size_t i = 0; i < lines.size() && !stopped; ++i) {
        const int line_no = static_cast<int>(i) + 1;
        if (!reader.in_species()) {
            reader.before_species(lines[i]);
            continue;
        }
        // The layout returns true at EXCHANGE_MASTER_SPECIES; that ends the read and no later line
        // is seen.
        stopped = layout(reader, lines[i], line_no);
    }
    reader.finish(stopped);
    name_silica_rows(table, first, table.row_count());
}

}  // namespace

// The built-in table has no label, and the others read "de " with the file name.
std::string ConstantLoadReport::source_label() const {
    switch (source) {
        case Source::BuiltIn:
            return "";
        case Source::SavedCopy:
            return "de " + std::string(kSavedCopyFileName);
        case Source::Database:
            return "de " + file.filename().string();
    }
    return "";
}

void traite_wateq4f_tab(ConstantTable& table, const std::vector<std::string>& lines,
                        ConstantLoadReport& report) {
    read_database(table, lines, report, [](DatabaseReader& rd, std::string_view raw, int no) {
        // The leading tab tested below marks reaction and value lines.
        std::string line = trim_spaces(raw);
        bool commented = false;
        // "#" followed by a tab starts a commented-out reaction or value line. Dropping the '#'
        // leaves the tab, so the line is classed like a written-out one.
        if (line.size() > 1 && line[0] == '#' && line[1] == '\t') {
            line.erase(0, 1);
            commented = true;
        }
        if (line.empty()) return false;
        if (line == "EXCHANGE_MASTER_SPECIES") return true;
        if (line == "PHASES") {
            rd.phases();
            return false;
        }
        // "#  " anywhere marks the line as commented, and such a line is never taken as a header.
        if (contains(line, "#  ")) commented = true;
        const bool header = line[0] != '\t' && !contains(line, "#  ") && line != "#";
        if (header) {
            if (line[0] == '#') line.erase(0, 1);
            std::replace(line.begin(), line.end(), '\t', ' ');
            const std::vector<std::string> f = fields_at(line, ' ');
            // The second field is the name number. Example: "CaOH+  13" gives the header text and
            // "13".
            rd.header(line, f.size() > 1 ? f[1] : std::string());
        } else if (contains(line, "=")) {
            // substr(1) drops the leading tab.
            std::string r = line.substr(1);
            std::replace(r.begin(), r.end(), '\t', ' ');
            rd.reaction(trim(r), commented, no);
        } else {
            rd.value_line(line, commented, no);
        }
        return false;
    });
}

void traite_wateq4f_espace(ConstantTable& table, const std::vector<std::string>& lines,
                           ConstantLoadReport& report) {
    read_database(table, lines, report, [](DatabaseReader& rd, std::string_view raw_in, int no) {
        std::string raw(raw_in);
        std::string line = trim(raw);
        bool commented = false;
        // A commented-out value line ("#       log_k ..."); a "#  " further on is a remark.
        if (line.starts_with("#  ")) {
            raw.erase(0, raw.find('#') + 1);
            line = trim(line.substr(1));
            commented = true;
        }
        if (line.empty()) return false;
        if (line == "EXCHANGE_MASTER_SPECIES") return true;
        if (line == "PHASES") {
            rd.phases();
            return false;
        }
        // Headers start in the first column, and indented lines are reactions or values. A lone
        // "#" goes to value_line, which finds no keyword in it.
        const bool header = !raw.empty() && raw[0] != ' ' && raw[0] != '\t' && line != "#";
        if (header) {
            if (line[0] == '#') line.erase(0, 1);
            const std::size_t space = line.find(' ');
            // The text after the first space is the name number.
            const std::string number =
                space == std::string::npos ? std::string() : trim(line.substr(space + 1));
            rd.header(line, number);
        } else if (contains(line, "=")) {
            rd.reaction(line, commented, no);
        } else {
            rd.value_line(line, commented, no);
        }
        return false;
    });
}

void read_phreeqc_database(ConstantTable& table, const std::filesystem::path& path,
                           ConstantLoadReport& report) {
    // The database comes from outside the program: UTF-8 or Windows-1252 alike.
    const std::vector<std::string> lines = split_lines(decode_user_text(read_file_bytes(path)));
    report.file = path;
    // A single tab anywhere in the file selects the tab layout for every line.
    const bool tabs = std::any_of(lines.begin(), lines.end(),
                                  [](const std::string& l) { return contains(l, "\t"); });
    if (tabs)
        traite_wateq4f_tab(table, lines, report);
    else
        traite_wateq4f_espace(table, lines, report);
}

std::string comma_line(const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += ',';
        const std::string& c = cells[i];
        // Cells with spaces, commas, quotes or control characters are quoted, with inner quotes
        // doubled. Example: log "k" is written as "log ""k""".
        const bool quote = std::any_of(c.begin(), c.end(), [](char ch) {
            return ch == ' ' || ch == ',' || ch == '"' || (static_cast<unsigned char>(ch) < 32) ||
                   ch == 127;
        });
        if (!quote) {
            out += c;
            continue;
        }
        out += '"';
        for (char ch : c) {
            if (ch == '"') out += '"';
            out += ch;
        }
        out += '"';
    }
    return out;
}

std::vector<std::vector<std::string>> parse_comma_text(std::string_view text,
                                                       std::vector<std::string>* messages) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string item;
    bool quoted_item = false;
    int line_no = 1;
    auto is_gap = [](char c) { return c == ' ' || (static_cast<unsigned char>(c) < 32); };
    auto end_item = [&] {
        // Quoted cells keep their spaces, while unquoted ones are trimmed.
        if (!quoted_item) item = trim(item);
        row.push_back(std::move(item));
        item.clear();
        quoted_item = false;
    };
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        // LF, CR or CRLF each end one row, and CRLF counts once.
        if (c == '\r' || c == '\n') {
            end_item();
            rows.push_back(std::move(row));
            row.clear();
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            ++i;
            ++line_no;
            continue;
        }
        if (c == ',') {
            end_item();
            ++i;
            continue;
        }
        // A quote opens a quoted cell only at the start of a cell, after any spaces. A quote
        // inside unquoted text stays as an ordinary character.
        if (c == '"' && trim(item).empty() && !quoted_item) {
            // A quoted cell: everything up to the closing quote, "" standing for one quote.
            item.clear();
            quoted_item = true;
            const int start_line = line_no;
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                // Newlines inside a quote are counted, so later messages give the right line.
                if (text[i] == '\n') ++line_no;
                item += text[i++];
            }
            if (!closed && messages)
                messages->push_back("line " + std::to_string(start_line) +
                                    ": a quoted cell is not closed before the end of the file");
            // Spaces and control characters after the closing quote are ignored.
            while (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                // Any other text after the closing quote is kept in the cell and reported.
                if (!is_gap(text[i]) && messages)
                    messages->push_back("line " + std::to_string(line_no) +
                                        ": text after a closing quote kept in the cell");
                if (!is_gap(text[i])) item += text[i];
                ++i;
            }
            continue;
        }
        if (quoted_item) {
            ++i;
            continue;
        }
        item += c;
        ++i;
    }
    // A last line without a line end still forms a row, and a trailing line end adds no empty row.
    if (!item.empty() || quoted_item || !row.empty()) {
        end_item();
        rows.push_back(std::move(row));
    }
    return rows;
}

void lire_wateq4f_comma(ConstantTable& table, const std::filesystem::path& path,
                        ConstantLoadReport& report) {
    // Saved copies are read as Windows-1252.
    const std::string text = cp1252_to_utf8(read_file_bytes(path));
    std::vector<std::string> problems;
    std::vector<std::vector<std::string>> rows = parse_comma_text(text, &problems);
    for (const std::string& p : problems) report.messages.push_back(path.string() + ", " + p);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Rows wider than the grid are only reported here.
        if (rows[r].size() > ConstantTable::kColumnCount) {
            report.messages.push_back(path.string() + ", line " + std::to_string(r + 1) + ": " +
                                      std::to_string(rows[r].size()) + " cells, only the first " +
                                      std::to_string(ConstantTable::kColumnCount) + " are kept");
        }
    }
    // A copy whose first line is not the grid header keeps every line as a data row.
    const bool has_header =
        !rows.empty() && rows[0].size() > Col::kConstant && rows[0][Col::kConstant] == "cste";
    if (!has_header) {
        report.messages.push_back(path.string() +
                                  ": the first line is not the header of the constants grid");
        // After the insert, row 0 is a header either way. first_file_row 1 then tells that the
        // file's own rows start one lower.
        rows.insert(rows.begin(), ConstantTable::header_texts());
    }
    table.assign_rows(std::move(rows));
    report.source = ConstantLoadReport::Source::SavedCopy;
    report.file = path;
    report.first_file_row = has_header ? 0 : 1;
    report.end_file_row = table.row_count();
}

std::vector<std::string> save_wateq4f_comma(const ConstantTable& table,
                                            const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::vector<std::string> messages;
    lines.reserve(table.rows().size());
    for (std::size_t r = 0; r < table.rows().size(); ++r) {
        const auto& row = table.rows()[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            // A cell that does not survive the round trip through Windows-1252 is reported, with
            // 0-based row and column indices. The write goes ahead anyway.
            if (cp1252_to_utf8(utf8_to_cp1252(row[c])) != row[c])
                messages.push_back(path.string() + ": row " + std::to_string(r) + ", column " +
                                   std::to_string(c) + ": \"" + row[c] +
                                   "\" holds characters outside Windows-1252, written as '?'");
        }
        lines.push_back(comma_line(row));
    }
    write_cp1252_lines_atomic(path, lines);
    return messages;
}

const std::vector<std::string>& required_constant_names() {
    static const std::vector<std::string> names = {"K0", "K1", "K2", "Kc",   "Kr",
                                                   "Kd", "Kg", "Ka", "Ki13", "Ki14"};
    return names;
}

namespace {

// Adds the built-in row of every needed constant the file did not supply, and says so.
void complete_required_rows(ConstantTable& table, ConstantLoadReport& report) {
    const std::vector<std::string> added = table.add_missing_builtin_rows();
    // The built-in table is made of these rows already, so it gets no message.
    if (added.empty() || report.source == ConstantLoadReport::Source::BuiltIn) return;
    std::string names;
    for (const std::string& n : added) names += (names.empty() ? "" : ", ") + n;
    report.messages.push_back(report.file.string() + ": no row for " + names +
                              ", the built-in rows are used");
}

// The table without any file: the carbonate, mineral and silica rows of the program.
ConstantLoadReport builtin_table(ConstantTable& table, std::vector<std::string> messages) {
    ConstantLoadReport report;
    report.messages = std::move(messages);
    // The reset discards anything a failed read left in the table.
    table = ConstantTable();
    table.add_builtin_mineral_rows();
    complete_required_rows(table, report);
    table.calcul_tous_les_KT(25.0);
    return report;
}

enum class FileKind { Guess, SavedCopy, Database };

ConstantLoadReport load_file(ConstantTable& table, const fs::path& file, FileKind kind) {
    ConstantLoadReport report;
    table = ConstantTable();
    try {
        if (kind == FileKind::Guess) {
            const std::string bytes = read_file_bytes(file);
            // Only the first line within 512 bytes is checked, and the saved copy's header line
            // contains ",cste,".
            const std::vector<std::string> first = split_lines(bytes.substr(0, 512));
            kind = (!first.empty() && contains(first[0], ",cste,")) ||
                           file.filename().string().ends_with("_comma.dat")
                       ? FileKind::SavedCopy
                       : FileKind::Database;
        }
        if (kind == FileKind::SavedCopy) {
            lire_wateq4f_comma(table, file, report);
        } else {
            report.source = ConstantLoadReport::Source::Database;
            report.file = file;
            report.first_file_row = table.row_count();
            read_phreeqc_database(table, file, report);
            report.end_file_row = table.row_count();
        }
    } catch (const FileError& e) {
        // A FileError at any step falls back to the built-in table, with its text as the message.
        // Other exceptions reach the caller.
        return builtin_table(table, {e.what()});
    }
    complete_required_rows(table, report);
    table.calcul_tous_les_KT(25.0);
    return report;
}

}  // namespace

ConstantLoadReport load_constant_file(ConstantTable& table, const fs::path& file) {
    return load_file(table, file, FileKind::Guess);
}

ConstantLoadReport load_constant_table(ConstantTable& table, const std::filesystem::path& dir) {
    const std::filesystem::path copy = dir / std::string(kSavedCopyFileName);
    const std::filesystem::path database = dir / std::string(kDatabaseFileName);
    // With ec, exists reports false instead of throwing when the status cannot be read.
    std::error_code ec;
    std::vector<std::string> earlier;
    if (std::filesystem::exists(copy, ec)) {
        ConstantLoadReport report = load_file(table, copy, FileKind::SavedCopy);
        // A saved copy that loaded is returned with its warnings. Otherwise its messages are kept
        // for the next attempt.
        if (report.source != ConstantLoadReport::Source::BuiltIn) return report;
        // An unreadable saved copy falls back to the database, saying why.
        earlier = std::move(report.messages);
    }
    if (std::filesystem::exists(database, ec)) {
        ConstantLoadReport report = load_file(table, database, FileKind::Database);
        // Messages from the failed saved copy come first.
        report.messages.insert(report.messages.begin(), earlier.begin(), earlier.end());
        return report;
    }
    // With neither file present, the message list ends with the missing database.
    earlier.push_back(database.string() + ": file not found, the built-in constants are used");
    return builtin_table(table, std::move(earlier));
}

}  // namespace hydrales
