#pragma once
// UTF-8 decoding for text drawing and input: malformed bytes become U+FFFD instead of failing.

#include <cstddef>
#include <string>
#include <string_view>

namespace tr {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point starting at `pos` and moves `pos` past it. A malformed or truncated
// sequence, an overlong form, a surrogate or a value above U+10FFFF yields U+FFFD and skips one byte.
// Call only while pos < text.size().
char32_t nextCodepoint(std::string_view text, std::size_t& pos);

std::u32string decodeUtf8(std::string_view text);
// TEXT with each malformed byte (as nextCodepoint reads it) replaced by U+FFFD; valid text unchanged.
std::string repairUtf8(std::string_view text);
std::string encodeUtf8(char32_t codepoint);

}  // namespace tr
