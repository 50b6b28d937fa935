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

void MainState::save_exit_settings() {
    settings.langage = current_language_file();
    hydrales::save_exit_settings(settings_file, settings);
}

LanguageItem language_menu_item(std::string_view f) {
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
    return "";
}

}  // namespace hydrales
