#pragma once
// What the main window owns for the whole run (the analysis table, the group colours, the
// settings, the flags), and its creation in start-up order.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/settings.h"
#include "core/app/settings_file.h"
#include "core/exchange/dataset.h"
#include "core/groups/group_colour_table.h"
#include "core/groups/grouping.h"
#include "core/groups/legend_table.h"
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
    /// The rest of the document the dataset file stores: the group legend, the settings of the
    /// Piper, Schoeller, Stiff and XY windows and the labels the user moved.
    LegendTable legend;
    PiperSettings piper;
    SchoellerSettings schoeller;
    StiffSettings stiff;
    XySettings xy;
    DiagramLabels labels;
    Settings settings;
    /// The Riverside style table and the undo records of the grouping commands.
    GroupStyleTable riverside_styles;
    GroupUndoStack group_undo;
    /// The current row of the legend grid (the group the whole-column commands give).
    int legend_row = 1;
    /// The place named by the last import ("LIEU"), shown in the diagrams' titles.
    std::string place_text;
    /// The group data as the grouping commands see it.
    GroupDocument groups() {
        return {table,     legend,           group_colours, piper.styles,
                xy.styles, riverside_styles, group_undo,    modified};
    }
    /// The dedication text, when the dedication file holds one.
    std::optional<std::string> dedication;

    /// The table changed since it was last read or saved.
    bool modified = false;
    /// The spreadsheet row in which the last import found the name header (0: none).
    int import_name_row = 0;

    /// The working state as the document the dataset file and the recovery copy hold.
    Dataset document() const;
    /// Takes every part of a document read into a copy of document(), except `modified`; the
    /// undo records of the grouping commands are forgotten.
    void take_document(Dataset&& doc);
    /// The last document taken placed some XY labels itself (the XY window keeps them).
    bool xy_labels_from_file = false;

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
