// UTF-8 and UTF-16LE helpers for the INI layer.  Malformed input never
// fails: a byte that starts no valid UTF-8 sequence counts as one character,
// and an unpaired UTF-16 surrogate decodes to U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvex::text {

// The character that starts at text[pos], with its length in bytes:
// U+FFFD of length 1 for a byte that starts no valid sequence (a cut,
// overlong or surrogate form, a stray continuation byte).
char32_t CharAt(std::string_view text, std::size_t pos, std::size_t& length);
// The length in bytes of the character that starts at text[pos] (1 for a
// byte that starts no valid sequence).
std::size_t CharLength(std::string_view text, std::size_t pos);
// The first maxChars characters of text, never cut inside a sequence.
std::string CutToCharacters(std::string_view text, std::size_t maxChars);
// UTF-16LE bytes (an odd last byte is ignored) as UTF-8.
std::string Utf16LeToUtf8(std::string_view bytes);
// UTF-8 as UTF-16LE bytes; a malformed byte becomes U+FFFD.
std::string Utf8ToUtf16Le(std::string_view text);
// The number of UTF-16 code units that text takes.
std::size_t Utf16Units(std::string_view text);

}  // namespace quorvex::text
