#pragma once
// The dissolved species the program converts between mg/L, mmol/L and meq/L, with the
// properties the activity model and the conductivity estimate need.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace hydrales {

/// One dissolved species. Properties read from a blank or non-numeric text are 0.
struct IonRecord {
    int index = 0;                  ///< 1..31, the position in the table
    std::string name;               ///< header of the table column that holds the species
    double molar_mass = 0;          ///< in g/mol
    std::string molar_mass_text;    ///< the text the molar mass was read from
    int charge = 0;                 ///< signed charge z, rounded from its text
    double molar_conductivity = 0;  ///< in µS/cm per mmol/L ("Cond Mol.")
    std::string molar_conductivity_text;
    double ion_size = 0;  ///< å of the Debye-Hückel term, in ångström ("R[nm]" column)
    double b = 0;         ///< Truesdell-Jones b coefficient ("coef-b"), in L/mol
};

/// The 31 species, index 1..31. Lookups by name compare trimmed names exactly; an unknown name
/// gives index 0 and 0 for every property.
class IonTable {
  public:
    static constexpr int kSpeciesCount = 31;

    /// The built-in species.
    IonTable();

    /// The record of index 1..31 (asserted).
    const IonRecord& record(int index) const;
    /// The index of a species name, 0 when no record has it.
    int index_of(std::string_view name) const;

    double molar_mass(std::string_view name) const;
    int charge(std::string_view name) const;
    double molar_conductivity(std::string_view name) const;
    double ion_size(std::string_view name) const;
    double b(std::string_view name) const;

    /// The table as the constants window shows it: a header row ("espèce", "g/Mol", "charge",
    /// "Cond Mol.", "R[nm]", "coef-b") then one row of six texts per species; blanks are " ".
    std::vector<std::vector<std::string>> to_grid() const;
    /// Re-reads all 31 records from grid rows 1..31, columns 0..5 in the header's order (the
    /// user's edits in the constants window). Missing rows or cells read as blank.
    void read_grid(const std::vector<std::vector<std::string>>& grid);

  private:
    std::array<IonRecord, kSpeciesCount + 1> records_{};  // [0] unused
    std::array<std::string, kSpeciesCount + 1> texts_size_{}, texts_b_{}, texts_charge_{};
};

/// The indices of the species the compute pass addresses by name.
namespace ion {
inline constexpr int Cl = 1, F = 2, Br = 3, SO4 = 4, PO4 = 5, NO3 = 6, NO2 = 7, NH4 = 8, Ca = 9,
                     Mg = 10, Na = 11, K = 12, Fer = 13, FeII = 14, FeIII = 15, Mn = 16, Sr = 17,
                     Li = 18, SiO2 = 19, HCO3 = 20, CO3 = 21, H2CO3 = 22, H3O = 23, OH = 24,
                     CO2 = 25, Al = 26, H2SiO4 = 27, H3SiO4 = 28, H4SiO4 = 29, HS = 30, S2 = 31;
}

}  // namespace hydrales
