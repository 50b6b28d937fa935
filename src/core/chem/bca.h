#pragma once
// The "Calcul précipitation BCa" correction: classifies an analysis by comparing its dissolved
// solids with its measured conductivity, and models the calcium and bicarbonate lost to
// calcite precipitation.
#include <string>

namespace hydrales {

struct RowContext;
struct Settings;
struct ComputeOptions;

/// Copies the settings the pass reads (the BCa coefficients and blurs, the tritium input
/// content and half-life) into the options of a pass.
void apply_pass_settings(const Settings& settings, ComputeOptions& options);

/// Returns the legend text of a BCa class 1..9 (empty for class 10); `tolerance_text` is the
/// TDS tolerance as typed.
std::string bca_class_legend(int bca_class, const std::string& tolerance_text);
/// Classifies the analysis, writes "BCa_ca", "BCa_bic", "BCa_tds" and, when groups are
/// reassigned, the "Groupe" cell.
void write_bca(RowContext& row);

}  // namespace hydrales
