#pragma once
// Reading the options a render gives a diagram ("--name value" pairs): choices from a list,
// on/off switches, numbers and whole numbers. A value that does not fit throws
// std::invalid_argument with a message that names the option, the value and what was expected.
#include <charconv>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/diagrams/diagram_registry.h"
#include "core/groups/colour_mode.h"
#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales::diagram_options {

/// Throws the message "--name: 'value' is not <expected>".
[[noreturn]] inline void bad(std::string_view name, std::string_view value,
                             std::string_view expected) {
    throw std::invalid_argument("--" + std::string(name) + ": '" + std::string(value) +
                                "' is not " + std::string(expected));
}

/// The choice whose text equals the value (case of Latin letters ignored), `fallback` when the
/// option is absent; `allowed` lists the texts for the message.
template <typename T>
T pick(const DiagramOptionValues& v, std::string_view name, T fallback,
       std::initializer_list<std::pair<const char*, T>> choices, std::string_view allowed) {
    const auto it = v.find(name);
    if (it == v.end()) return fallback;
    const std::string value = lower_latin(trim(it->second));
    for (const auto& [text, t] : choices)
        if (value == lower_latin(text)) return t;
    bad(name, it->second, "one of " + std::string(allowed));
}

/// A switch: on/yes or off/no.
inline bool on_off(const DiagramOptionValues& v, std::string_view name, bool fallback) {
    return pick<bool>(v, name, fallback,
                      {{"on", true}, {"off", false}, {"yes", true}, {"no", false}}, "on|off");
}

/// The colour mode of the groups on a symbol diagram ("--colour"), "couleur" when absent.
inline ColourMode colour_mode(const DiagramOptionValues& v) {
    return pick<ColourMode>(v, "colour", ColourMode::Colour,
                            {{"couleur", ColourMode::Colour},
                             {"nb", ColourMode::BlackAndWhite},
                             {"gris", ColourMode::Grey},
                             {"transparent", ColourMode::Transparent}},
                            "couleur|nb|gris|transparent");
}

/// A number in the cells' notation.
inline double number(const DiagramOptionValues& v, std::string_view name, double fallback) {
    const auto it = v.find(name);
    if (it == v.end()) return fallback;
    const std::string t = trim(it->second);
    if (t.empty() || !is_number(t)) bad(name, it->second, "a number");
    return cell_number(t);
}

/// A whole number.
inline int integer(const DiagramOptionValues& v, std::string_view name, int fallback) {
    const auto it = v.find(name);
    if (it == v.end()) return fallback;
    const std::string t = trim(it->second);
    int out = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        bad(name, it->second, "a whole number");
    return out;
}

}  // namespace hydrales::diagram_options
