#pragma once
// The whole document the dataset file holds: the analysis table, the group legend and colours,
// the settings of the Piper, Schoeller, Stiff and XY windows and the labels the user moved.
#include "core/diagrams/diagram_settings.h"
#include "core/groups/group_colour_table.h"
#include "core/groups/grouping.h"
#include "core/groups/legend_table.h"
#include "core/table/analysis_table.h"

namespace hydrales {

struct Dataset {
    /// A fresh document with the standard columns.
    Dataset() = default;
    /// A fresh document whose table has the catalogue's columns.
    explicit Dataset(const ParameterCatalogue& catalogue) : table(catalogue) {}

    AnalysisTable table;
    LegendTable legend;
    GroupColourTable colours;
    PiperSettings piper;
    SchoellerSettings schoeller;
    StiffSettings stiff;
    XySettings xy;
    DiagramLabels labels;
    /// The Riverside window's copy of the group styles; the file does not store it, the
    /// windows keep it in step with the Piper and XY copies.
    GroupStyleTable riverside_styles;
    /// What the grouping commands changed, for "Annuler la dernière modification".
    GroupUndoStack group_undo;
    /// Set by every change the file would store.
    bool modified = false;

    /// The group data as the grouping commands see it.
    GroupDocument groups() {
        return {table,     legend,           colours,    piper.styles,
                xy.styles, riverside_styles, group_undo, modified};
    }
};

}  // namespace hydrales
