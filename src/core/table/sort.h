#pragma once
// Sorting the analyses of the table by one column: text or numbers, ascending or descending,
// and sampling dates on the "Date" column.
#include <string>

namespace hydrales {

class AnalysisTable;

/// How `trier` compares two cells.
namespace sort_mode {
inline constexpr char kTextUp = 'A';      ///< text ascending (byte order, case-sensitive)
inline constexpr char kTextDown = 'a';    ///< text descending
inline constexpr char kNumberUp = 'N';    ///< `cell_number` ascending (dates on "Date")
inline constexpr char kNumberDown = 'n';  ///< `cell_number` descending (dates on "Date")
inline constexpr char kDateUp = 'D';      ///< sampling dates ascending
inline constexpr char kDateDown = 'd';    ///< sampling dates descending
}  // namespace sort_mode

/// What a sort did.
struct SortResult {
    bool ok = true;
    /// The first row whose date could not be read (0 when none); the table is then unchanged.
    int invalid_row = 0;
    /// Why nothing was sorted, for the user.
    std::string message;
    int exchanges = 0;
};

/// Sorts rows 1 .. grid rows − 1 of the table by column `col` with a diminishing-gap exchange
/// sort: each gap is half the previous, and passes at one gap repeat until nothing moves. Rows
/// are exchanged whole, and only when strictly out of order, so equal keys never change places.
/// The number modes on the "Date" column compare dates; every date is read before any row moves,
/// so an unreadable date leaves the table as it was. Column "n" is not renumbered.
SortResult trier(AnalysisTable& table, char mode, int col);

}  // namespace hydrales
