/*
 * Converts bytes to Base64 text and back, using one alphabet string and a reverse table built from
 * it at compile time. Both directions pass through a 24-bit group that holds three bytes or four
 * 6-bit digits. Decoding gives up with no result at the first thing that encode would not have
 * written.
 */
#include "platform/crypto/Base64.h"

#include <array>

namespace tr {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';
constexpr std::uint8_t kNotBase64 = 0xFF;

// Characters outside the alphabet keep the 0xFF mark, which no digit can equal because digits stop
// at 63.
constexpr std::array<std::uint8_t, 256> makeReverse() {
    std::array<std::uint8_t, 256> table{};
    table.fill(kNotBase64);
    for (std::uint8_t i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}

constexpr auto kReverse = makeReverse();

}  // namespace

std::string Base64::encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The bytes of "Man" form 0x4D616E, which splits into 19, 22, 5, 46 and so "TWFu".
        std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += kAlphabet[(group >> 6) & 63];
        out += kAlphabet[group & 63];
    }
    std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        // One byte fills two digits, the second ending in four zero bits: "M" becomes "TQ==".
        std::uint32_t group = bytes[i] << 16;
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += kPad;
        out += kPad;
    } else if (rest == 2) {
        // Two bytes fill three digits, the last ending in two zero bits: "Ma" becomes "TWE=".
        std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += kAlphabet[(group >> 6) & 63];
        out += kPad;
    }
    return out;
}

std::optional<Bytes> Base64::decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    // The size is a non-zero multiple of 4 here, so looking two characters back stays inside the
    // text.
    if (!text.empty() && text.back() == kPad) padding = text[text.size() - 2] == kPad ? 2 : 1;

    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        std::size_t digits = last ? 4 - padding : 4;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            std::uint8_t value = 0;
            if (k < digits) {
                // The pad character is not in the alphabet, so a "=" anywhere but in the counted
                // padding is refused here.
                value = kReverse[static_cast<unsigned char>(text[i + k])];
                if (value == kNotBase64) return std::nullopt;
            }
            group = (group << 6) | value;
        }
        out.push_back(static_cast<std::uint8_t>(group >> 16));
        if (digits > 2) out.push_back(static_cast<std::uint8_t>(group >> 8));
        if (digits > 3) out.push_back(static_cast<std::uint8_t>(group));
        // Spare bits under the padding must be zero, or two texts would decode to the same bytes.
        if (digits == 2 && (group & 0xFFFF) != 0) return std::nullopt;
        // "TWE=" gives 0x4D6100 and passes; "TWF=" gives 0x4D6140, whose low byte is not zero, and
        // is refused.
        if (digits == 3 && (group & 0xFF) != 0) return std::nullopt;
    }
    return out;
}

}  // namespace tr
