/*
 * Converts colours between hex text and float channels, one byte per channel.
 */
#include "platform/engine/Math.h"

#include <cstdio>

namespace tr {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> Color::parse(std::string_view hex) {
    if (hex.empty() || hex[0] != '#') return std::nullopt;
    hex.remove_prefix(1);
    int digits[8];
    // Checks at most the eight digits the array holds; longer text falls to the default case
    // below.
    for (size_t i = 0; i < hex.size() && i < 8; ++i)
        if ((digits[i] = hexDigit(hex[i])) < 0) return std::nullopt;
    auto pair = [&](int i) { return float(digits[i] * 16 + digits[i + 1]) / 255.0f; };
    // Times 17 repeats the digit: 8 gives 136, the same as "88", and F gives the full 255.
    auto single = [&](int i) { return float(digits[i] * 17) / 255.0f; };
    switch (hex.size()) {
        case 3:
            return Color{single(0), single(1), single(2), 1};
        case 4:
            return Color{single(0), single(1), single(2), single(3)};
        case 6:
            return Color{pair(0), pair(2), pair(4), 1};
        case 8:
            return Color{pair(0), pair(2), pair(4), pair(6)};
        default:
            return std::nullopt;
    }
}

std::string Color::toHex() const {
    auto byte = [](float v) {
        // Clamped so that each channel fits two digits; 0.5 becomes 127.5, rounded to 128, written
        // "80".
        v = v < 0 ? 0 : (v > 1 ? 1 : v);
        return unsigned(std::lround(v * 255.0f));
    };
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

}  // namespace tr
