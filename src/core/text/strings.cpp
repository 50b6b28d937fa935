/*
 * Whitespace trimming, field splitting, substring replacement and case folding for UTF-8 text held
 * in std::string. None of these functions keeps state; each works on the bytes of its argument,
 * and the two lower-casing functions fold letters byte by byte without changing the text's length.
 * equals_ignore_case relies on that: it compares the lower_latin forms of its two arguments.
 */
#include "core/text/strings.h"

#include <algorithm>

namespace hydrales {

// The result points into the caller's buffer, so it is valid only while s is. A text made only of
// blanks gives an empty view.
std::string_view trim_view(std::string_view s) {
    auto is_blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t b = 0, e = s.size();
    while (b < e && is_blank(s[b])) ++b;
    while (e > b && is_blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string trim(std::string_view s) { return std::string(trim_view(s)); }

std::string trim_spaces(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return std::string(s.substr(b, e - b));
}

// The loop runs up to i == size so that the last field is also emitted: "a,,b" gives "a", "", "b",
// and an empty text gives one empty field.
std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == sep) {
            out.emplace_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

std::string replace_all(std::string s, std::string_view from, std::string_view to) {
    if (from.empty()) return s;
    std::size_t pos = 0;
    // Searching on from pos, after the text just inserted, keeps inserted text from being matched
    // again, so replacing "a" by "aa" ends.
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
    return s;
}

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string lower_latin(std::string_view s) {
    std::string out(s);
    // 0xC3 is the UTF-8 lead byte of U+00C0..U+00FF. For example, É is C3 89; adding 0x20 gives C3
    // A9, which is é. The ++i skips the second byte so that it is never read as a lead byte.
    for (std::size_t i = 0; i < out.size(); ++i) {
        char& c = out[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        } else if (static_cast<unsigned char>(c) == 0xC3 && i + 1 < out.size()) {
            // U+00C0..U+00DE (except U+00D7) lower-case by adding 0x20 to the second byte.
            auto b = static_cast<unsigned char>(out[i + 1]);
            if (b >= 0x80 && b <= 0x9E && b != 0x97) out[i + 1] = static_cast<char>(b + 0x20);
            ++i;
        }
    }
    return out;
}

bool equals_ignore_case(std::string_view a, std::string_view b) {
    // lower_latin keeps byte lengths, so texts of different sizes can never be equal and are
    // rejected before any copy is made.
    return a.size() == b.size() && lower_latin(a) == lower_latin(b);
}

}  // namespace hydrales
