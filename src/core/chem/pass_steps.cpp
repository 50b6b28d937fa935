#include "core/chem/pass_steps.h"

#include "core/chem/compute_pass.h"

namespace hydrales {

// Not computed yet: the conductivity, carbonate and ratio columns stay as they are, and the
// pass uses the raw 25 °C conductivity sum.
void silica_speciation(RowContext&) {}
void write_tds_cell(RowContext&) {}
void conductivity_step(RowContext&) {}
void saturation_step(RowContext&) {}
void carbonate_system_step(RowContext&) {}
void hardness_and_ratios_step(RowContext&) {}
void redox_step(RowContext&) {}
void isotope_step(RowContext&) {}
void bca_step(RowContext&) {}

}  // namespace hydrales
