/*
 * Builds the main window's state and moves documents into and out of it. The member initialisers
 * run in declaration order, so the catalogue is built from the extra-columns file before the table
 * that is constructed from it. The constructor body then loads the settings and reads the
 * dedication. document() copies the document parts into a Dataset and take_document moves them
 * back. The language helpers map between menu items and the four built-in language files.
 */
#include "core/app/main_state.h"

#include "core/app/dedication.h"
#include "core/i18n/message_catalogue.h"

namespace hydrales {

MainState::MainState(const std::filesystem::path& dir)
    : program_dir(dir),
      settings_file(dir / kSettingsFileName),
      catalogue(ParameterCatalogue::with_extras_file(dir / kExtraColumnsFile)),
      table(catalogue) {
    settings = load_settings(settings_file, program_dir);
    dedication = read_dedication(program_dir);
}

Dataset MainState::document() const {
    Dataset doc;
    doc.table = table;
    doc.legend = legend;
    doc.colours = group_colours;
    doc.piper = piper;
    doc.schoeller = schoeller;
    doc.stiff = stiff;
    doc.xy = xy;
    doc.labels = labels;
    // document() carries the modified flag, but take_document leaves it alone, so setting that
    // flag is left to the caller.
    doc.modified = modified;
    return doc;
}

void MainState::take_document(Dataset&& doc) {
    table = std::move(doc.table);
    legend = std::move(doc.legend);
    group_colours = std::move(doc.colours);
    piper = std::move(doc.piper);
    schoeller = std::move(doc.schoeller);
    stiff = std::move(doc.stiff);
    xy = std::move(doc.xy);
    labels = std::move(doc.labels);
    // Computed from the labels just moved in, not from doc, whose labels are now moved-from.
    xy_labels_from_file = labels.xy.moved_count() > 0;
    // What the grouping commands did belongs to the table they did it on: a record kept over a
    // newly read table could regroup analyses that merely share its numbers and names.
    group_undo.clear();
}

void MainState::save_exit_settings() {
    // The language file in use is written into the settings just before saving, so a language
    // change made during the run is stored.
    settings.langage = current_language_file();
    hydrales::save_exit_settings(settings_file, settings);
}

LanguageItem language_menu_item(std::string_view f) {
    // The comparison is exact and case-sensitive, so any other name, such as a user's own file,
    // maps to Other.
    if (f == kFrenchLanguageFile) return LanguageItem::French;
    if (f == kEnglishLanguageFile) return LanguageItem::English;
    if (f == kGermanLanguageFile) return LanguageItem::German;
    if (f == kSpanishLanguageFile) return LanguageItem::Spanish;
    return LanguageItem::Other;
}

const char* language_file_of(LanguageItem item) {
    switch (item) {
        case LanguageItem::French:
            return kFrenchLanguageFile;
        case LanguageItem::English:
            return kEnglishLanguageFile;
        case LanguageItem::German:
            return kGermanLanguageFile;
        case LanguageItem::Spanish:
            return kSpanishLanguageFile;
        case LanguageItem::Other:
            break;
    }
    // Other has no built-in file, so an empty string is returned.
    return "";
}

}  // namespace hydrales
