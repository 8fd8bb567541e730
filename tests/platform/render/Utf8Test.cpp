/*
 * Checks the UTF-8 helpers against fixed tables of bytes and expected results. Decoding and repair
 * share one rule, that each byte which is not part of a well-formed sequence becomes one U+FFFD,
 * and encoding is checked by decoding its result again.
 */
#include <gtest/gtest.h>

#include "platform/render/Utf8.h"

namespace tr {
namespace {

TEST(Utf8, DecodesVietnameseAndFlagsMalformedBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string codepoints;
    };
    // The split literals keep a hex escape from taking in the next letter: "\x80b" would read as
    // one oversized escape. A cut sequence costs one U+FFFD per byte, so the two bytes E1 BA give
    // two.
    const Case cases[] = {
        {"ascii", "READY", U"READY"},
        {"e circumflex acute", "\xE1\xBA\xBF", U"\u1EBF"},
        {"o circumflex dot", "\xE1\xBB\x99", U"\u1ED9"},
        {"u horn", "\xC6\xB0", U"\u01B0"},
        {"d stroke", "\xC4\x91", U"\u0111"},
        {"words", "Đánh giá", U"\u0110\u00E1nh gi\u00E1"},
        {"four bytes", "\xF0\x9F\x8F\x81", U"\U0001F3C1"},
        {"lone continuation",
         "a\x80"
         "b",
         U"a\uFFFDb"},
        {"truncated", "a\xE1\xBA", U"a\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past the last plane", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"bad lead",
         "\xFF"
         "A",
         U"\uFFFDA"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeUtf8(c.bytes), c.codepoints) << c.name;
}

TEST(Utf8, RepairKeepsGoodTextAndReplacesEachBadByte) {
    // The explicit length 3 carries the embedded NUL into the string; a plain literal would stop
    // at "x".
    const std::pair<std::string, std::string> cases[] = {
        {"Đánh giá \xEF\xBF\xBD \xF0\x9F\x8F\x81", "Đánh giá \xEF\xBF\xBD \xF0\x9F\x8F\x81"},
        {"a\x80z", "a\xEF\xBF\xBDz"},
        {"\xE1\xBA", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xED\xA0\x80!", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!"},
        {std::string("x\0y", 3), std::string("x\0y", 3)},
        {"", ""},
    };
    for (auto& [in, out] : cases)
        EXPECT_EQ(repairUtf8(in), out) << in;
}

TEST(Utf8, EncodingRoundTrips) {
    for (char32_t cp : {U'A', U'\u00E1', U'\u0111', U'\u1EBF', U'\uFFFD', U'\U0001F3C1'})
        EXPECT_EQ(decodeUtf8(encodeUtf8(cp)), std::u32string(1, cp));
    // A surrogate has no UTF-8 form, so it encodes as the replacement character.
    EXPECT_EQ(encodeUtf8(0xD800), encodeUtf8(kReplacementCharacter));
}

}  // namespace
}  // namespace tr
