#pragma once
// The main window's count label: how many analyses the table holds and where the last import
// found the name header.
#include <string>

namespace hydrales {

/// The count label text (`af_nb_analyse`): the count, message 97, then in parentheses message
/// 345 quoted, messages 47 and 48 and "L" followed by the spreadsheet row in which the last
/// import found the name header (`name_row` ≤ 0: none, shown as "-").
std::string af_nb_analyse(int analysis_count, int name_row);

}  // namespace hydrales
