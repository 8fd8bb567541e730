/*
 * Pins how numbered placeholders are replaced from a text array, and how arguments of different
 * kinds are turned into text.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/log/CompositeFormat.h"

namespace {

TEST(CompositeFormat, ReplacesNumberedPlaceholdersAndKeepsTheRest) {
    const std::string args[] = {"a", "b"};
    // Only two arguments exist, so {2} stays as written; doubled braces collapse to one, and
    // {00001} means index 1 despite its leading zeros.
    const struct {
        const char* pattern;
        const char* out;
    } cases[] = {
        {"{0}-{1}-{0}", "a-b-a"},
        {"{{0}} {0}", "{0} a"},
        {"}}", "}"},
        {"{2}", "{2}"},
        {"{x}", "{x}"},
        {"{0", "{0"},
        {"{}", "{}"},
        {"{-1}", "{-1}"},
        {"", ""},
        {"{00001}", "b"},
        {"{0:F2}", "{0:F2}"},
    };
    for (auto c : cases)
        EXPECT_EQ(InHouseSDK::FormatCompositeTexts(c.pattern, args), c.out) << c.pattern;
}

TEST(CompositeFormat, ArgumentsOfEachKindBecomeText) {
    enum class Kind { A = 4 };
    std::string owned = "s";
    // A bool becomes a lower-case word, and an enum its number, here 4.
    EXPECT_EQ(InHouseSDK::FormatComposite("{0}|{1}|{2}|{3}|{4}|{5}|{6}", owned, "c", 'x', false, -12, 0.25,
                                          Kind::A),
              "s|c|x|false|-12|0.25|4");
}

}  // namespace
