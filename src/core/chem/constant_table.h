#pragma once
// The equilibrium constants the hydrochemistry needs at the temperature of each sample: one row
// per reaction with its name, log K at 25 °C, reaction enthalpy and analytical coefficients, and
// the rules that turn a row into log K at a temperature.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hydrales {

/// The grid of constants: row 0 holds the 13 headers ("n°", "minéral_ions", "équilibre",
/// "cste", "Log(K(T))", "Log(K(25))", "K(T)", "dH[kcal/Mol]", "A", "B", "C", "D", "E"), rows
/// 1.. the reactions. Every cell is text (UTF-8); numbers are read with `cell_number`.
class ConstantTable {
  public:
    static constexpr int kColumnCount = 13;
    /// Column positions of the fixed header.
    enum Column : int {
        kNumber = 0,
        kName = 1,
        kReaction = 2,
        kConstant = 3,
        kLogKT = 4,
        kLogK25 = 5,
        kKT = 6,
        kDeltaH = 7,
        kA = 8,
        kB = 9,
        kC = 10,
        kD = 11,
        kE = 12,
    };
    /// How a row turns into log K at a temperature.
    enum class Form { VantHoff, Constant, Analytical };

    /// Returns the 13 header texts in column order.
    static const std::vector<std::string>& header_texts();

    /// Builds the header and the three carbonate rows (K0, K1, K2) with their "Log(K(25))"
    /// recomputed from the analytical expressions.
    ConstantTable();

    /// Appends the built-in mineral rows (Kc, Kr, Kd, Kg, Ka) used when no database is read.
    void add_builtin_mineral_rows();
    /// Appends the silicic-acid rows "Ki13" and "Ki14" when no row carries those names yet;
    /// returns how many rows were added.
    int add_missing_silica_rows();
    /// Appends the built-in row of every constant the hydrochemistry needs that no row carries
    /// yet;
    /// returns the names added.
    std::vector<std::string> add_missing_builtin_rows();

    /// Number of rows including the header row.
    int row_count() const { return static_cast<int>(rows_.size()); }
    /// Sets the number of rows (header included, at least 1); new rows are empty.
    void set_row_count(int n);
    /// Appends an empty row whose "n°" is its index; returns the index.
    int append_row();
    /// Replaces every row (the first one is the header row); short rows are padded.
    void assign_rows(std::vector<std::vector<std::string>> rows);
    /// All rows, header first.
    const std::vector<std::vector<std::string>>& rows() const { return rows_; }

    /// Returns the text of a cell, or an empty text outside the grid.
    const std::string& cell(int row, int col) const;
    /// Writes a cell; ignored outside the grid.
    void set_cell(int row, int col, std::string text);
    /// Returns the position of a header text in row 0, or -1.
    int column_index(std::string_view header) const;

    /// Returns the first row (1..) whose "cste" equals name exactly, or -1.
    int find_row(std::string_view name) const;
    /// Tells whether a row carries that constant name.
    bool has_constant(std::string_view name) const { return find_row(name) >= 0; }

    /// The temperature law of one row with its numbers read: what `calcul_log_K` evaluates,
    /// kept by callers that need the same constants for thousands of analyses.
    struct LogKLaw {
        Form form = Form::Constant;
        double log_k25 = 0, delta_h = 0, a = 0, b = 0, c = 0, d = 0, e = 0;
        /// log K at t_kelvin (298.15 K when not above 0).
        double at(double t_kelvin) const;
    };

    /// Returns which of the three rules gives log K for a row.
    Form form(int row) const;
    /// Returns the law of a row; a row outside the grid gives log K = 0 at every temperature.
    LogKLaw law(int row) const;
    /// Returns log K of a row at t_kelvin (298.15 K when not above 0); 0 for a row outside the
    /// grid.
    double calcul_log_K(int row, double t_kelvin) const;
    /// Returns log K of the named constant at t_celsius (25 °C for a temperature at or below
    /// absolute zero); 0 when no row has that name.
    double log_k(std::string_view name, double t_celsius) const;
    /// Same at t_kelvin (298.15 K when not above 0).
    double log_k_kelvin(std::string_view name, double t_kelvin) const;
    /// Returns log K of the named constant at t_kelvin, or nothing when the name is missing.
    std::optional<double> find_log_k(std::string_view name, double t_kelvin) const;

    /// Fills "Log(K(T))" and "K(T)" of every row for t_celsius; a |log K| above 4000 is
    /// written as 4000. Returns the rows whose value was replaced that way.
    std::vector<int> calcul_tous_les_KT(double t_celsius);

  private:
    void append_builtin_row(const std::vector<std::string>& row);

    std::vector<std::vector<std::string>> rows_;
};

/// Writes x with at most max_decimals decimals, trailing zeros dropped, at least one digit
/// before the separator, with the decimal separator D (the "0.##" pattern of the grid).
std::string format_decimals(double x, int max_decimals);

}  // namespace hydrales
