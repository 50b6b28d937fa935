#pragma once
// The example dataset: several dozen analyses of natural waters of contrasting facies.
#include "core/exchange/dataset.h"

namespace hydrales {

/// Builds the example document: karst and dolomitic springs, gypsum waters, brackish Na-Cl
/// groundwater, seawater, granite waters and thermal waters, each facies a group with its
/// legend, a few analyses chosen for the Schoeller and Stiff diagrams, and one extra measured
/// column ("Altitude") that is not a standard column.
Dataset example_dataset();

}  // namespace hydrales
