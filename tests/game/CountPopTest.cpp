// The zones' counts as the players see them, in the software renderer's pixels: a tap shows its
// new count popped in the frame that reads it, for the far players as much as the near ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/GameWorld.h"
#include "platform/render/SdlRenderer.h"
#include "platform/ui/Text.h"

namespace tap_race::testing {
namespace {

// Where a zone's count may show, popped or not: its box, a little taller (a popping count outgrows
// it), and only its middle half across (the clock's panel reaches into the zones' corners).
tr::Rect CountArea(GameWorld& world, int zone) {
    tr::GameObject& counter = world.zones().at(size_t(zone))->tmpCounter->gameObject();
    tr::Rect local = counter.rect().localRect();
    tr::Affine toWorld = counter.rect().localToWorld();
    tr::Vec2 a = toWorld.apply({local.x, local.y}), b = toWorld.apply({local.x + local.w, local.y + local.h});
    float h = world.engine.screenSize().y;
    float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    float y0 = h - std::max(a.y, b.y), y1 = h - std::min(a.y, b.y);
    return {x0 + (x1 - x0) / 4, y0 - (y1 - y0) * 0.1f, (x1 - x0) / 2, (y1 - y0) * 1.2f};
}

// The height in pixels of the white ink in `area`.
int InkHeight(tr::Renderer& renderer, tr::Rect area) {
    std::vector<std::uint8_t> rgba = renderer.readPixels();
    int width = renderer.size().w, top = 1 << 20, bottom = -1;
    for (int y = std::max(0, int(area.y)); y < std::min(renderer.size().h, int(area.y + area.h)); ++y)
        for (int x = std::max(0, int(area.x)); x < std::min(width, int(area.x + area.w)); ++x) {
            const std::uint8_t* p = &rgba[std::size_t((y * width + x) * 4)];
            if (std::min({p[0], p[1], p[2]}) > 230) top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return bottom < 0 ? 0 : bottom - top + 1;
}

TEST(CountPop, ATapShowsItsPoppedCountInTheFrameThatReadsItTurnedOrNot) {
    for (tr::Vec2 size : {tr::Vec2{540, 960}, tr::Vec2{1080, 1920}}) {
        SCOPED_TRACE(size.x);
        GameWorld world({}, int(size.x), int(size.y));
        auto renderer = tr::createHeadlessRenderer(int(size.x), int(size.y));
        ASSERT_NE(renderer, nullptr);
        world.ui.setRenderer(renderer.get());
        world.startMatch(4, 15);
        world.runTo(5);
        world.step(30);
        std::vector<tr::Rect> areas;
        for (int zone : {0, 1, 2, 3})
            areas.push_back(CountArea(world, zone));
        int resting = InkHeight(*renderer, areas[0]);
        ASSERT_GT(resting, 0);
        for (int zone : {0, 1, 2, 3})
            world.tapZone(zone);
        world.step();
        std::vector<int> popped;
        for (int zone : {0, 1, 2, 3}) {
            EXPECT_EQ(world.counterText(zone), "1") << zone;
            popped.push_back(InkHeight(*renderer, areas[size_t(zone)]));
        }
        world.step(30);
        for (int zone : {0, 1, 2, 3}) {
            SCOPED_TRACE(zone);
            int settled = InkHeight(*renderer, areas[size_t(zone)]);
            EXPECT_NEAR(settled, resting, resting * 0.06) << "a 1 about as tall as the 0";
            // The far players' count pops as much as the near ones'.
            EXPECT_NEAR(popped[size_t(zone)], settled * 1.18, settled * 0.03);
        }
    }
}

}  // namespace
}  // namespace tap_race::testing
