/*
 * Loads a workbook file into memory, imports one chosen sheet into a new analysis table, and maps
 * the sheet import's status onto the workbook-level status. import_workbook_into wraps that import
 * so that a table is replaced only on success. The file also builds workbooks from the table and a
 * normalised empty template, writes that template in a folder after asking before it overwrites,
 * and opens files through a replaceable default-application opener. create_normalised_workbook
 * chains these steps: it refuses in text-only mode, then calls prepare_template, then
 * open_with_default_application.
 */
#include "core/exchange/workbook_import.h"

#include "core/app/program_dir.h"
#include "core/app/user_prompt.h"
#include "core/exchange/import_messages.h"
#include "core/exchange/table_export.h"
#include "core/external/process.h"
#include "core/table/parameter_catalogue.h"

namespace hydrales {

WorkbookImport import_workbook(const std::filesystem::path& path, const ImportOptions& options,
                               const Settings& settings, const ParameterCatalogue& catalogue,
                               const HeaderSynonyms& synonyms, ImportErrorLog& log) {
    WorkbookImport result;
    MemoryWorkbook book;
    try {
        // open_workbook throws WorkbookError for a missing, damaged or unknown file. The catch
        // turns that into a Failed result whose only content is the message, so sheet_names stays
        // empty.
        book = open_workbook(path);
    } catch (const WorkbookError& e) {
        result.message = e.what();
        return result;
    }
    // Sheets are numbered from 1. The names are gathered before the range check, so a caller still
    // gets the list when the requested number is wrong.
    for (int i = 1; i <= book.sheet_count(); ++i) result.sheet_names.push_back(book.sheet_name(i));
    // Index 0, a negative index, or one above the count gives Failed. For example, sheet 3 of a
    // two-sheet book gives "(il en a 2)".
    if (options.sheet_index < 1 || options.sheet_index > book.sheet_count()) {
        result.message = "Le classeur <" + path.string() + "> n'a pas de feuille n° " +
                         std::to_string(options.sheet_index) + " (il en a " +
                         std::to_string(book.sheet_count()) + ").";
        return result;
    }
    result.sheet =
        import_sheet(book.sheet(options.sheet_index), options, settings, catalogue, synonyms, log);
    result.message = result.sheet.message;
    // The four shown sheet statuses map one to one onto workbook statuses. Any other value leaves
    // the default Failed.
    switch (result.sheet.status) {
        case SheetImport::Status::Imported:
            result.status = WorkbookImport::Status::Imported;
            break;
        case SheetImport::Status::Stopped:
            result.status = WorkbookImport::Status::Stopped;
            break;
        case SheetImport::Status::NoHeader:
            result.status = WorkbookImport::Status::NoHeader;
            break;
        case SheetImport::Status::TooMany:
            result.status = WorkbookImport::Status::TooMany;
            break;
    }
    return result;
}

bool import_workbook_into(AnalysisTable& table, const std::filesystem::path& path,
                          const ImportOptions& options, const Settings& settings,
                          const ParameterCatalogue& catalogue, const HeaderSynonyms& synonyms,
                          ImportErrorLog& log, std::string* place) {
    WorkbookImport res = import_workbook(path, options, settings, catalogue, synonyms, log);
    if (!res.imported()) {
        // An empty message is not shown, so an import that ends without a reason passes silently.
        if (!res.message.empty()) user_prompt().show_message(res.message);
        return false;
    }
    // The caller's table is touched only here, after success, and the imported table is moved in
    // rather than copied.
    table = std::move(res.sheet.table);
    if (place) *place = std::move(res.sheet.place);
    return true;
}

// Unlike import_workbook, this lets WorkbookError reach the caller, which must catch it.
std::vector<std::string> workbook_sheet_names(const std::filesystem::path& path) {
    const MemoryWorkbook book = open_workbook(path);
    std::vector<std::string> names;
    for (int i = 1; i <= book.sheet_count(); ++i) names.push_back(book.sheet_name(i));
    return names;
}

MemoryWorkbook table_workbook(const AnalysisTable& table) {
    MemoryWorkbook book;
    book.add_sheet("Analyses", MemorySheet(exchange_rows(table)));
    return book;
}

namespace {

/// The unit a user is expected to type under a template header.
std::string template_unit(const std::string& header) {
    if (header == "Date") return "jj/mm/aaaa";
    if (header == "Groupe") return "n°";
    if (header == "T°C") return "°C";
    if (header == "pH") return "unité pH";
    if (header == "c25°C") return "µS/cm";
    return "mg/L";
}

}  // namespace

MemoryWorkbook normalised_template() {
    std::vector<std::string> headers = {"Nom", "Date", "Groupe", "T°C", "pH", "c25°C"};
    // Adds the standard columns from "Ca" through "SiO2" inclusive, in catalogue order. Without
    // "Ca" none are added; without "SiO2" the block runs to the last column.
    bool in_block = false;
    for (const ColumnSpec& c : standard_columns()) {
        if (c.header == "Ca") in_block = true;
        if (in_block) headers.push_back(c.header);
        if (c.header == "SiO2") break;
    }
    MemorySheet grid;
    for (std::size_t i = 0; i < headers.size(); ++i) {
        // MemorySheet rows and columns start at 1, so header i goes to column i + 1.
        const int col = static_cast<int>(i) + 1;
        grid.set_cell(1, col, headers[i]);
        // The name cell stays empty, so that the units row is never taken for an analysis.
        if (i > 0) grid.set_cell(2, col, template_unit(headers[i]));
    }
    MemoryWorkbook book;
    book.add_sheet("Analyses", std::move(grid));
    return book;
}

std::optional<std::filesystem::path> prepare_template(const std::filesystem::path& dir) {
    const std::filesystem::path path = dir / (std::string(kNormalisedTemplateName) + ".xlsx");
    std::error_code ec;
    // A failed existence check (ec set) counts as no file, and the template is simply written.
    if (std::filesystem::exists(path, ec)) {
        // The existing workbook may already hold what the user typed: replace it only on Yes.
        const char answer =
            user_prompt().ask_user(import_message(852) + " " + path.string() + "\r\r" +
                                       import_message(853) + "\r\r" + import_message(854),
                                   "ON+", path.string(), {}, import_message(855));
        // Any answer other than 'O' keeps the user's file untouched and still returns its path, so
        // the caller opens it as it is.
        if (answer != 'O') return path;
    }
    try {
        // A save failure is reported through the prompt, and nullopt tells the caller there is
        // nothing to open.
        save_workbook(path, normalised_template());
    } catch (const WorkbookError& e) {
        user_prompt().show_message(e.what());
        return std::nullopt;
    }
    return path;
}

namespace {
std::function<bool(const std::filesystem::path&)>& default_application_opener() {
    // A function-local static is initialised on first use. It stays empty until
    // set_default_application_opener installs something.
    static std::function<bool(const std::filesystem::path&)> opener;
    return opener;
}
}  // namespace

void set_default_application_opener(std::function<bool(const std::filesystem::path&)> opener) {
    default_application_opener() = std::move(opener);
}

bool open_with_default_application(const std::filesystem::path& path, std::string* error) {
    // An installed opener takes precedence. When it returns false, only a generic message is
    // produced, because the opener gives no reason.
    if (const auto& opener = default_application_opener()) {
        if (opener(path)) return true;
        if (error) *error = "Le fichier <" + path.string() + "> n'a pas pu être ouvert.";
        return false;
    }
    // Success here means only that the program started, not that an application actually opened
    // the file.
    const ProcessResult r = run_program("xdg-open", {path.string()}, false);
    if (!r.started && error) *error = r.error;
    return r.started;
}

std::optional<std::filesystem::path> create_normalised_workbook(const Settings& settings) {
    if (settings.spreadsheet() == Settings::Spreadsheet::TextOnly) {
        user_prompt().show_message(import_message(897));
        return std::nullopt;
    }
    const auto path = prepare_template(program_dir());
    if (!path) return std::nullopt;
    std::string error;
    if (!open_with_default_application(*path, &error)) {
        user_prompt().show_message(path->string() + "\n" + error);
        return std::nullopt;
    }
    return path;
}

}  // namespace hydrales
