#pragma once
// A small document of named analyses for the grouping tests.
#include <string>
#include <vector>

#include "core/exchange/dataset.h"

namespace hydrales::test {

/// A document whose analyses carry these names ("n" 1.., "Libellé" "lab <name>").
inline Dataset named_document(const std::vector<std::string>& names) {
    Dataset doc;
    AnalysisTable& t = doc.table;
    t.set_analysis_count(static_cast<int>(names.size()));
    for (int r = 1; r <= static_cast<int>(names.size()); ++r) {
        t.set_cell(r, t.column_index("n"), std::to_string(r));
        t.set_cell(r, t.column_index("Nom"), names[static_cast<std::size_t>(r - 1)]);
        t.set_cell(r, t.column_index("Libellé"), "lab " + names[static_cast<std::size_t>(r - 1)]);
    }
    return doc;
}

/// The "Groupe" cells of every analysis, in row order.
inline std::vector<std::string> groups_of(const Dataset& doc) {
    std::vector<std::string> g;
    const int col = doc.table.find_column("Groupe");
    for (int r = 1; r <= doc.table.analysis_count(); ++r) g.push_back(doc.table.cell(r, col));
    return g;
}

}  // namespace hydrales::test
