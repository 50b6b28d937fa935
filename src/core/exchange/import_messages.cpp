/*
 * Passes message numbers straight to the catalogue lookup.
 */
#include "core/exchange/import_messages.h"

#include "core/i18n/message_catalogue.h"

namespace hydrales {

std::string import_message(int n) {
    return message_text(n);
}

}  // namespace hydrales
