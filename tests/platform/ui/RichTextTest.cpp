#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/RichText.h"

namespace tr {
namespace {

constexpr float kBase = 40;

// A run written compactly: text, colour ("" for the label's own), size, bold.
struct R {
    std::string text;
    std::string color;
    float size = kBase;
    bool bold = false;
};

TextRun toRun(const R& r) {
    std::optional<Color> c;
    if (!r.color.empty()) c = Color::parse(r.color);
    return {r.text, c, r.size, r.bold};
}

struct Case {
    std::string source;
    std::vector<R> runs;
};

TEST(RichText, ParsesTagsIntoStyledRuns) {
    const Case cases[] = {
        {"PLAY", {{"PLAY"}}},
        {"", {}},
        {"<b>WIN</b>NER", {{"WIN", "", kBase, true}, {"NER"}}},
        {"a<color=#FF0000>red</color>b", {{"a"}, {"red", "#FF0000"}, {"b"}}},
        {"<color=#00FF0080>half</color>", {{"half", "#00FF0080"}}},
        {"<size=60>big</size><size=50%>small</size>", {{"big", "", 60}, {"small", "", 20}}},
        // Nested tags, and closing the outer one keeps the inner one open.
        {"<color=#0000FF>x<b>y<size=10>z</size></b></color>",
         {{"x", "#0000FF"}, {"y", "#0000FF", kBase, true}, {"z", "#0000FF", 10, true}}},
        {"<b>a<color=#FF0000>b</b>c</color>",
         {{"a", "", kBase, true}, {"b", "#FF0000", kBase, true}, {"c", "#FF0000"}}},
        // Case does not matter; quotes around values are allowed.
        {"<COLOR=\"#FF0000\">r</COLOR>", {{"r", "#FF0000"}}},
        // Unknown and malformed tags stay as text; an unmatched closing tag is dropped.
        {"<i>x</i>", {{"<i>x</i>"}}},
        {"<color=red>x", {{"<color=red>x"}}},
        {"<size=-3>x", {{"<size=-3>x"}}},
        {"a < b > c", {{"a < b > c"}}},
        {"1 <2", {{"1 <2"}}},
        {"x</b>y", {{"xy"}}},
        // Same style on both sides of a tag pair merges into one run.
        {"a<b></b>b", {{"ab"}}},
        {"Người chơi <b>Đ</b>", {{"Người chơi "}, {"Đ", "", kBase, true}}},
    };
    for (const Case& c : cases) {
        std::vector<TextRun> expected;
        for (const R& r : c.runs)
            expected.push_back(toRun(r));
        EXPECT_EQ(parseRichText(c.source, kBase, false), expected) << c.source;
    }
}

TEST(RichText, ABoldLabelStaysBoldWithoutTags) {
    auto runs = parseRichText("x<b>y</b>", kBase, true);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_EQ(runs[0].text, "xy");
}

}  // namespace
}  // namespace tr
