// Every count a party can reach (up to 9999), and its taps per second, stays on one line inside its
// results row and its zone, at every screen size the game is played at.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/PopupOver.h"
#include "game/PopupWorld.h"
#include "platform/render/FontCache.h"
#include "platform/ui/Canvas.h"

namespace tap_race {
namespace {

using testing::PopupWorld;

struct Size {
    int width, height;
};

// The label's layout at the canvas's own scale: one line, inside its box.
void ExpectOneLineInside(tr::Text& label, tr::FontCache& fonts, float pixelsPerUnit,
                         const std::string& what) {
    const tr::TextLayout& layout = label.layout(fonts, pixelsPerUnit);
    EXPECT_EQ(layout.lines.size(), 1u) << what << " \"" << label.text() << "\"";
    EXPECT_TRUE(layout.fits) << what << " \"" << label.text() << "\"";
    EXPECT_LE(layout.contentSize.x, label.rect().size().x + 0.5f) << what << " \"" << label.text() << "\"";
}

// The row's name, bar, count and rate stand side by side in that order, none over another, all
// inside the row.
void ExpectSideBySideInside(UserScore& row) {
    const tr::RectTransform* parts[] = {&row.tmpName->rect(), &row.slProgess->rect(), &row.tmpScore->rect(),
                                        &row.tmpRate->rect()};
    float half = row.rect().size().x / 2;
    float right = -half;
    for (const tr::RectTransform* part : parts) {
        float left = part->localPosition().x - part->size().x * part->pivot().x;
        EXPECT_GE(left, right - 0.5f) << part->gameObject().name() << " starts after the part before it";
        right = left + part->size().x;
    }
    EXPECT_LE(right, half + 0.5f) << "the rate ends inside the row";
}

TEST(CountsFit, FourDigitCountsStayOnOneLineInTheRowsAndTheZones) {
    const Size sizes[] = {{540, 960}, {720, 1280}, {1080, 1920}, {1080, 2400}, {768, 1024}, {1280, 720}};
    const std::vector<int> counts = {9999, 1234, 149, 7};
    tr::FontCache fonts;
    for (Size size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        PopupWorld world(PopupWorld::NotFirstStart, size.width, size.height);
        world.startMatch(4, 15);
        world.runTo(3.6);
        // A long evening's counts, then one real tap each to show them.
        for (size_t i = 0; i < counts.size(); ++i)
            world.zones()[i]->Data()->Score = counts[i] - 1;
        for (size_t i = 0; i < counts.size(); ++i)
            world.tapZone(int(i));
        world.step(2);
        tr::Canvas* canvas = world.uiManager().MyCanvas.get();
        ASSERT_NE(canvas, nullptr);
        float ppu = canvas->scaleFactor();
        for (size_t i = 0; i < counts.size(); ++i) {
            ASSERT_EQ(world.counterText(int(i)), std::to_string(counts[i]));
            ExpectOneLineInside(*world.zones()[i]->tmpCounter, fonts, ppu, "zone counter");
        }

        world.level().TimeOut();
        PopupOver* over = nullptr;
        world.stepUntil([&] {
            over = world.uiManager().GetExistPopup<PopupOver>();
            return over && !over->IsHide();
        });
        ASSERT_NE(over, nullptr);
        world.at(2.3);
        ASSERT_EQ(over->curScores.size(), counts.size());
        for (const tr::Handle<UserScore>& row : over->curScores) {
            ExpectOneLineInside(*row->tmpScore, fonts, ppu, "results row");
            ExpectOneLineInside(*row->tmpRate, fonts, ppu, "taps per second");
            ExpectSideBySideInside(*row);
        }
    }
}

}  // namespace
}  // namespace tap_race
