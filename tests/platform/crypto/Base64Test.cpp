// Base64: the published examples, every byte value, and the texts strict decoding must refuse.

#include "platform/crypto/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace tr {
namespace {

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

TEST(Base64, EncodesAndDecodesTheTable) {
    struct Case {
        Bytes bytes;
        std::string text;
    };
    const Case cases[] = {
        {{}, ""},
        {bytesOf("f"), "Zg=="},
        {bytesOf("fo"), "Zm8="},
        {bytesOf("foo"), "Zm9v"},
        {bytesOf("foob"), "Zm9vYg=="},
        {bytesOf("fooba"), "Zm9vYmE="},
        {bytesOf("foobar"), "Zm9vYmFy"},
        {{0xFB, 0xFF}, "+/8="},
        {{0xFF, 0xFF, 0xFF}, "////"},
        {{0x00}, "AA=="},
        {{0x00, 0x00, 0x00}, "AAAA"},
        {{0xFB, 0xEF, 0xBE}, "++++"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::encode(c.bytes), c.text);
        auto decoded = Base64::decode(c.text);
        ASSERT_TRUE(decoded) << c.text;
        EXPECT_EQ(*decoded, c.bytes) << c.text;
    }
}

TEST(Base64, RoundTripsEveryByteValueAtEveryRemainder) {
    Bytes all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<std::uint8_t>(i);
    for (std::size_t length : {256u, 255u, 254u}) {
        Bytes bytes(all.begin(), all.begin() + length);
        std::string text = Base64::encode(bytes);
        EXPECT_EQ(text.size(), (length + 2) / 3 * 4);
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(Base64::decode(text), bytes);
    }
}

TEST(Base64, RefusesAnythingButCanonicalText) {
    const std::string cases[] = {
        "Zg",            // not a multiple of four
        "Zg=",           // likewise
        "Zm9vY",         // likewise
        "Z===",          // three pads
        "====",          // pads only
        "=Zg=",          // pad in front
        "Zm=v",          // pad inside a group
        "Zg==Zg==",      // pad before the last group
        "Zh==",          // spare bits set
        "Zm9=",          // spare bits set
        "Zm9v\n",        // line break
        "Zm9v\r\nYg==",  // line break inside
        " Zm9v",         // space
        "Zm9 ",          // space inside a group
        "Zm9v-_==",      // the URL alphabet
        "Zm9v*A==",      // not in any alphabet
        "Zm\xC3\xA9",    // non-ASCII
        std::string("Zg=\0", 4),
        std::string("\0\0\0\0", 4),
    };
    for (const auto& text : cases)
        EXPECT_FALSE(Base64::decode(text)) << '"' << text << '"';
}

}  // namespace
}  // namespace tr
