#pragma once
// The whole document the dataset file holds: the analysis table, the group legend and colours,
// the settings of the Piper, Schoeller, Stiff and XY windows and the labels the user moved.
#include "core/diagrams/diagram_settings.h"
#include "core/groups/group_colour_table.h"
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
};

}  // namespace hydrales
