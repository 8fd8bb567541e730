#pragma once
// Base64 with the standard alphabet, "=" padding and no line breaks. Decoding is strict: anything
// but canonical Base64 (stray characters, whitespace, bad padding, non-zero spare bits) is refused.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace tr {

class Base64 {
  public:
    static std::string encode(std::span<const std::uint8_t> bytes);
    // Absent when `text` is not canonical Base64. The empty text is the empty buffer.
    static std::optional<Bytes> decode(std::string_view text);
};

}  // namespace tr
