/*
 * Converts between Windows-1252 bytes and UTF-8. Bytes below 0x80 and bytes 0xA0..0xFF map to the
 * code point of the same value; only 0x80..0x9F go through kHigh, which utf8_to_cp1252 searches in
 * reverse. decode_one checks one UTF-8 sequence and is shared by the reverse conversion and by
 * is_valid_utf8. decode_user_text uses is_valid_utf8 to choose between the two readings.
 */
#include "core/text/encoding.h"

#include <array>
#include <cstdint>

namespace hydrales {
namespace {

// Code points of bytes 0x80..0x9F; 0 marks the bytes that Windows-1252 leaves undefined.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void append_utf8(std::string& out, char32_t cp) {
    // Encodes the code point in 1 to 4 bytes according to its range; for example, U+00E9 becomes
    // 0xC3 0xA9.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i]; returns its length, 0 when invalid.
std::size_t decode_one(std::string_view text, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<std::uint8_t>(text[i]);
    std::size_t len;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid rather than read past the end.
    if (i + len > text.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<std::uint8_t>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin[len] is the smallest value that needs len bytes; for example, 0xC0 0x80 decodes to 0,
    // which is below 0x80, so it is rejected.
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

std::string cp1252_to_utf8(std::string_view bytes) {
    std::string out;
    // The reserve allows one extra byte for every eight, for characters that take several UTF-8
    // bytes.
    out.reserve(bytes.size() + bytes.size() / 8);
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Plain ASCII runs, most of any file, are copied in one piece.
        std::size_t j = i;
        while (j < n && static_cast<std::uint8_t>(bytes[j]) < 0x80) ++j;
        if (j > i) {
            out.append(bytes.data() + i, j - i);
            // Text that ends in ASCII is done; otherwise i now points at a byte of 0x80 or above.
            if (j == n) break;
            i = j;
        }
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        // 0x80..0x9F go through the table; an undefined byte, stored there as 0, becomes U+FFFD.
        if (b < 0xA0) {
            const char32_t cp = kHigh[b - 0x80];
            append_utf8(out, cp ? cp : 0xFFFD);
        } else {
            // Bytes 0xA0..0xFF have the code point of their own value.
            append_utf8(out, b);
        }
    }
    return out;
}

std::string utf8_to_cp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t len = decode_one(text, i, cp);
        // A bad lead byte gives one '?' and the scan moves on by a single byte, so each remaining
        // byte of a broken sequence also becomes '?'.
        if (len == 0) {
            out += '?';
            ++i;
            continue;
        }
        i += len;
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        char mapped = '?';
        // Reverse lookup in kHigh: the index k found gives the byte 0x80 + k.
        for (std::size_t k = 0; k < kHigh.size(); ++k) {
            if (kHigh[k] != 0 && kHigh[k] == cp) {
                mapped = static_cast<char>(0x80 + k);
                break;
            }
        }
        out += mapped;
    }
    return out;
}

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const std::size_t len = decode_one(bytes, i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string decode_user_text(std::string_view bytes) {
    // A byte-order mark is taken as UTF-8 and dropped without checking the rest of the bytes.
    if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
    if (is_valid_utf8(bytes)) return std::string(bytes);
    // Text that fails UTF-8 validation is read as Windows-1252, so this reading never fails.
    return cp1252_to_utf8(bytes);
}

}  // namespace hydrales
