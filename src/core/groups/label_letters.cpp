/*
 * Edits and reads the Piper label-letter cell of an analysis, a short string naming the
 * sub-diagrams C, A and L where its label is drawn. Every editing path except cycle ends in
 * normalise, so add, remove and toggle_key return the letters upper case, each at most once, in
 * the order C, A, L. cycle instead steps through a fixed list of exact cell contents.
 */
#include "core/groups/label_letters.h"

#include <array>

#include "core/text/strings.h"

namespace hydrales {
namespace {

char upper(char c) {
    // ASCII only: any other byte, accented letters included, comes back unchanged.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char diagram_letter(char letter) {
    const char u = upper(letter);
    // 'B' or 'b' maps to 'L', so the diamond is stored under the letter L.
    return u == 'B' ? 'L' : u;
}

bool contains_letter(std::string_view cell, char letter) {
    // letter must already be upper case, since only the cell side is folded.
    for (char c : cell)
        if (upper(c) == letter) return true;
    return false;
}

}  // namespace

std::string LabelLetters::normalise(std::string_view cell) {
    std::string out;
    for (char letter : {'C', 'A', 'L'})
        if (contains_letter(cell, letter)) out += letter;
    return out;
}

std::string LabelLetters::cycle(std::string_view cell) {
    static constexpr std::array<std::string_view, 8> kCycle = {"",  "CAL", "C",  "A",
                                                               "L", "CA",  "CL", "AL"};
    const std::string_view trimmed = trim_view(cell);
    // Matching is exact after trimming, so "cal" or "CLA" fall through and come back untrimmed;
    // "AL" wraps to "".
    for (std::size_t i = 0; i < kCycle.size(); ++i)
        if (trimmed == kCycle[i]) return std::string(kCycle[(i + 1) % kCycle.size()]);
    return std::string(cell);
}

std::optional<std::string> LabelLetters::toggle_key(std::string_view cell, char key) {
    const char letter = upper(key);
    if (letter != 'C' && letter != 'A' && letter != 'L') return std::nullopt;
    if (contains_letter(cell, letter)) return remove(cell, letter);
    return add(cell, letter);
}

std::string LabelLetters::add(std::string_view cell, char letter) {
    std::string s(cell);
    s += diagram_letter(letter);
    return normalise(s);
}

std::string LabelLetters::remove(std::string_view cell, char letter) {
    const char l = diagram_letter(letter);
    std::string s(cell);
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (upper(s[i]) == l) {
            s.erase(i, 1);
            break;
        }
    }
    return normalise(s);
}

bool LabelLetters::shows(std::string_view cell, char letter) {
    return contains_letter(cell, diagram_letter(letter));
}

}  // namespace hydrales
