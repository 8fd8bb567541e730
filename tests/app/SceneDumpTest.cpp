// The scene dump's rectangles in the page's units: a page scales them by its CSS pixels per
// screen pixel and moves them by the canvas's place, so a touch at a centre lands on the node.

#include "app/SceneDump.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestKit.h"

namespace tr {
namespace {

const nlohmann::json& nodeNamed(const nlohmann::json& dump, const std::string& name) {
    for (const auto& n : dump["nodes"])
        if (n["name"] == name) return n;
    static const nlohmann::json kNone;
    ADD_FAILURE() << "no node " << name;
    return kNone;
}

TEST(SceneDump, RectanglesAndScreenFollowThePagesScaleAndOffset) {
    struct Case {
        float scale;
        Vec2 offset;
        std::vector<double> board, corner;  // x, y, w, h
        std::vector<int> screen;
    };
    // A 1080x1920 canvas shown at 540x960 CSS pixels, and one moved down by a 40-pixel bar.
    for (const Case& c : {Case{1, {0, 0}, {0, 0, 1080, 1920}, {980, 0, 100, 200}, {1080, 1920}},
                          Case{0.5f, {0, 0}, {0, 0, 540, 960}, {490, 0, 50, 100}, {540, 960}},
                          Case{0.5f, {0, 40}, {0, 40, 540, 960}, {490, 40, 50, 100}, {540, 960}}}) {
        Engine engine(EngineSettings{true, 1, 1080, 1920});
        GameObject& canvas = engine.scene().create("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& board = engine.scene().create("Board", &canvas);
        board.rect().stretchToParent();
        GameObject& corner = engine.scene().create("Corner", &canvas);
        corner.rect().setAnchors({1, 1}, {1, 1});  // the top right corner, y up
        corner.rect().setPivot({1, 1});
        corner.rect().setSizeDelta({100, 200});
        engine.step();

        nlohmann::json dump = dumpScene(engine, c.scale, c.offset);
        EXPECT_EQ(dump["screen"].get<std::vector<int>>(), c.screen) << c.scale;
        EXPECT_EQ(nodeNamed(dump, "Board")["rect"].get<std::vector<double>>(), c.board) << c.scale;
        EXPECT_EQ(nodeNamed(dump, "Corner")["rect"].get<std::vector<double>>(), c.corner) << c.scale;
    }
}

// A name read from a damaged store or a download: bytes that are not UTF-8 reach the screen.
TEST(SceneDump, TextsThatAreNotUtf8AreRepairedAndTheDumpIsAlwaysJson) {
    testing::UiWorld world;
    Text& text = world.engine.scene().create("Name", &world.canvas).addComponent<Text>();
    text.setText("Ng\xC6\xB0\xE1\xBB\x9Di \xFF\xC0 ch\xC6\xA1i\xE1\xBB");
    EXPECT_EQ(text.text(), "Người \xEF\xBF\xBD\xEF\xBF\xBD ch\xC6\xA1i\xEF\xBF\xBD\xEF\xBF\xBD");
    world.step();
    auto dump = nlohmann::json::parse(dumpText(world.engine), nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    bool seen = false;
    for (auto& node : dump["nodes"])
        if (node["name"] == "Name") seen = node["text"] == text.text();
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace tr
