/*
 * Converts between UTF-8 and code points, turning malformed input into replacement characters
 * instead of failing. Decoding and repair both step through the text with the same
 * single-character decoder, which moves the position forward on every call, so their loops end on
 * any input.
 */
#include "platform/render/Utf8.h"

namespace tr {
namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

// `pos` must be inside `text`. A bad sequence consumes just its first byte.
char32_t nextCodepoint(std::string_view text, std::size_t& pos) {
    auto lead = static_cast<unsigned char>(text[pos]);
    int length;
    char32_t value;
    char32_t smallest;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        ++pos;
        return kReplacementCharacter;
    }
    if (pos + length > text.size()) {
        ++pos;
        return kReplacementCharacter;
    }
    for (int i = 1; i < length; ++i) {
        auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!isContinuation(byte)) {
            // The byte that broke the sequence is decoded afresh next time: C3 41 gives a
            // replacement character, then 'A'.
            ++pos;
            return kReplacementCharacter;
        }
        value = (value << 6) | (byte & 0x3F);
    }
    // Rejects overlong forms, surrogates and values past the Unicode range. C0 80 decodes to 0,
    // below the two-byte minimum of 0x80, so it is refused.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++pos;
        return kReplacementCharacter;
    }
    pos += length;
    return value;
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    // Each code point takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
        out.push_back(nextCodepoint(text, pos));
    return out;
}

std::string repairUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t from = pos;
        char32_t cp = nextCodepoint(text, pos);
        // A genuine U+FFFD in the text is three bytes long, so a one-byte step marks a decoding
        // failure. Everything else is copied unchanged.
        if (cp == kReplacementCharacter && pos - from == 1)
            out += encodeUtf8(kReplacementCharacter);
        else
            out.append(text.substr(from, pos - from));
    }
    return out;
}

std::string encodeUtf8(char32_t cp) {
    // Surrogates and out-of-range values have no UTF-8 form, so they are encoded as U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC, for example, splits into 2, 02 and 2C, giving E2 82 AC.
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

}  // namespace tr
