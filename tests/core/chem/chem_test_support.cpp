/*
 * Builds the inputs and reference numbers of the chemistry tests. read_selected_output turns a
 * text file of numbers into rows of doubles, table_of fills a new AnalysisTable with one analysis
 * per entry, and cell_at reads a cell by its header.
 */
#include "chem_test_support.h"

#include <fstream>
#include <sstream>

#include "core/table/analysis_table.h"

namespace hydrales::test {

std::vector<std::vector<double>> read_selected_output(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::vector<double>> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<double> row;
        double x;
        while (fields >> x) row.push_back(x);
        // Reading a line stops at its first field that is not a number, so a row keeps only the
        // numbers before it, and a line with none gives an empty row, which is dropped.
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

AnalysisTable table_of(std::initializer_list<Cells> rows) {
    AnalysisTable t;
    t.set_analysis_count(static_cast<int>(rows.size()));
    int r = 1;
    for (const Cells& cells : rows) {
        // Analyses are numbered from 1, and column 1 gets a name such as "analysis 2".
        t.set_cell(r, 1, "analysis " + std::to_string(r));
        for (const auto& [header, text] : cells) {
            const int c = t.find_column(header);
            // An unknown header throws instead of being skipped, so a misspelt header fails the
            // test at once.
            if (c < 0) throw std::runtime_error("no column " + header);
            t.set_cell(r, c, text);
        }
        ++r;
    }
    return t;
}

std::string cell_at(const AnalysisTable& t, int row, const std::string& header) {
    const int c = t.find_column(header);
    return c < 0 ? std::string() : t.cell(row, c);
}

}  // namespace hydrales::test
