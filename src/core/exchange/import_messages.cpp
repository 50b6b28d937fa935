#include "core/exchange/import_messages.h"

namespace hydrales {

// The message catalogue is not part of this build yet: a missing number shows the catalogue's
// own placeholder for it.
std::string import_message(int n) {
    return "ww(" + std::to_string(n) + ")=?";
}

}  // namespace hydrales
