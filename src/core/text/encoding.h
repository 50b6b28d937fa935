#pragma once
// Conversion between the program's inner text (UTF-8) and the single-byte Windows-1252
// text of its own files.
#include <string>
#include <string_view>

namespace hydrales {

/// Converts Windows-1252 bytes to UTF-8; the five undefined bytes map to U+FFFD.
std::string cp1252_to_utf8(std::string_view bytes);

/// Converts UTF-8 to Windows-1252; a character outside the code page becomes '?', and so does
/// each byte of an invalid UTF-8 sequence.
std::string utf8_to_cp1252(std::string_view text);

/// Tells whether the bytes form valid UTF-8 (plain ASCII included).
bool is_valid_utf8(std::string_view bytes);

/// Decodes user data whose encoding is not known: a UTF-8 byte-order mark or valid UTF-8 is
/// read as UTF-8 (mark dropped), anything else as Windows-1252.
std::string decode_user_text(std::string_view bytes);

}  // namespace hydrales
