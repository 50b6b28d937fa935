#include "core/chem/pass_steps.h"

#include "core/chem/bca.h"
#include "core/chem/carbonate.h"
#include "core/chem/compute_pass.h"
#include "core/chem/conductivity.h"
#include "core/chem/ratios_isotopes.h"

namespace hydrales {

void silica_speciation(RowContext& row) {
    write_silica_species(row);
}
void write_tds_cell(RowContext& row) {
    write_tds(row);
}
void conductivity_step(RowContext& row) {
    write_conductivity(row);
}
void saturation_step(RowContext& row) {
    write_saturation(row);
}
void carbonate_system_step(RowContext& row) {
    write_carbonate_system(row);
}
void hardness_and_ratios_step(RowContext& row) {
    write_hardness_and_ratios(row);
}
void redox_step(RowContext& row) {
    write_redox(row);
}
void isotope_step(RowContext& row) {
    write_isotopes(row);
}
void bca_step(RowContext& row) {
    write_bca(row);
}

}  // namespace hydrales
