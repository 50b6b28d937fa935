#pragma once
// The catalogue texts the importers show, by message number.
#include <string>

namespace hydrales {

/// The catalogue text of message n in the current language.
std::string import_message(int n);

}  // namespace hydrales
