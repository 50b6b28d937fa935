#pragma once
// What the main window owns for the whole run (the analysis table, the group colours, the
// settings, the flags), and its creation in start-up order.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/settings.h"
#include "core/app/settings_file.h"
#include "core/diagrams/diagram_settings.h"
#include "core/groups/group_colour_table.h"
#include "core/table/analysis_table.h"
#include "core/table/parameter_catalogue.h"

namespace hydrales {

struct MainState {
    /// Builds the state of a ProgramDir in the start-up order of the main window: the extra
    /// columns file, a fresh table with the standard and extra columns, the default group colours,
    /// then every setting (missing keys appended to the settings file), then the dedication.
    explicit MainState(const std::filesystem::path& program_dir);

    std::filesystem::path program_dir;
    SettingsFile settings_file;
    ParameterCatalogue catalogue;
    AnalysisTable table;
    GroupColourTable group_colours;
    /// The Schoeller window's title, line styles and slots, which the dataset file stores.
    SchoellerSettings schoeller;
    /// The Stiff window's title, colours and positions, which the dataset file stores.
    StiffSettings stiff;
    /// The group legend: which group text takes which colour entry.
    LegendTable legend;
    Settings settings;
    /// The dedication text, when the dedication file holds one.
    std::optional<std::string> dedication;

    /// The table changed since it was last read or saved.
    bool modified = false;
    /// The spreadsheet row in which the last import found the name header (0: none).
    int import_name_row = 0;

    /// Writes the settings that the quit sequence rewrites, with the language now in use.
    void save_exit_settings();
};

/// The items of the language menu, one of which is checked.
enum class LanguageItem { French, English, German, Spanish, Other };

/// The language menu item of a language file name: the four built-in files, otherwise "Autres...".
LanguageItem language_menu_item(std::string_view file_name);
/// The built-in file of a language menu item (empty for Other).
const char* language_file_of(LanguageItem item);

}  // namespace hydrales
