/*
 * Builds the count label from the analysis count, catalogue messages 97, 345, 47 and 48, and the
 * name-header row, which shows as "-" when not positive.
 */
#include "core/app/count_label.h"

#include "core/i18n/message_catalogue.h"

namespace hydrales {

std::string af_nb_analyse(int analysis_count, int name_row) {
    const std::string row = name_row > 0 ? std::to_string(name_row) : std::string("-");
    return std::to_string(analysis_count) + " " + message_text(97) + "    (\"" + message_text(345) +
           "\" " + message_text(47) + " " + message_text(48) + " L" + row + ")";
}

}  // namespace hydrales
