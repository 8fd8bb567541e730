/*
 * Bytes go out as lowercase digits but either letter case is read, and text that is not whole
 * pairs of hex digits throws std::invalid_argument.
 */
#pragma once
// Hex text to bytes and back, for writing known answers the way they are published.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace tr::testing_hex {

inline Bytes fromHex(std::string_view hex) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        throw std::invalid_argument("not a hex digit");
    };
    // Has to come before the loop, which reads hex[i + 1] and would run past an odd end.
    if (hex.size() % 2 != 0) throw std::invalid_argument("odd number of hex digits");
    Bytes out;
    // The first digit is the high half: "2b" gives 2 * 16 + 11 = 43.
    for (std::size_t i = 0; i < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(digit(hex[i]) * 16 + digit(hex[i + 1])));
    return out;
}

inline std::string toHex(const Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

}  // namespace tr::testing_hex
