// The board around the phone: every player gets the same share of the screen, facing their own
// edge (side by side and upright on a wide screen), and the texts in the middle read from both ends
// whenever a player sits at the top.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/MirrorText.h"
#include "game/TwoSided.h"
#include "platform/render/FontCache.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace tap_race::testing {
namespace {

enum class Facing { Bottom, Top, Side };

// Reads the turn from the node's own transform to the screen. An upright node has a positive d and
// one turned half way round a negative d; a quarter turn brings d close to zero and c to its
// largest, so the comparison of the two sizes has to come first, or rounding noise in d would
// decide between Bottom and Top.
Facing FacingOf(const tr::GameObject& node) {
    tr::Affine toWorld = node.rect().localToWorld();
    if (std::fabs(toWorld.c) > std::fabs(toWorld.d)) return Facing::Side;
    return toWorld.d > 0 ? Facing::Bottom : Facing::Top;
}

// The node's box on the screen (y up), whatever its turn.
tr::Rect BoxOf(const tr::GameObject& node) {
    // A half turn swaps opposite corners and a quarter turn swaps the sides, so no corner can be
    // taken as the lower left one. The smallest and largest coordinates give the box with a width
    // and height that are not negative.
    tr::Vec2 c[4];
    node.rect().worldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (tr::Vec2 p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The shared area of two boxes, 0 when they are apart or only touch. Both sides must be tested
// before multiplying: for {0, 0, 10, 10} and {20, 20, 5, 5} w and h are both -10, and their
// product alone would claim an overlap of 100.
float Overlap(const tr::Rect& a, const tr::Rect& b) {
    float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

struct Size {
    int width, height;
};
// Five tall sizes, then three wide ones. None is square, so the tests can tell the two layouts
// apart by width > height alone.
const Size kSizes[] = {{540, 960},  {720, 1280}, {1080, 1920}, {1080, 2400},
                       {768, 1024}, {1280, 720}, {1920, 1080}, {2560, 1080}};

std::string Label(Size size, int players) {
    return std::to_string(size.width) + "x" + std::to_string(size.height) + ", " + std::to_string(players) +
           " players";
}

// Which edge each player sits at on a tall screen; on a wide one everyone is upright.
std::vector<Facing> TallFacings(int players) {
    // The order is that of the zones, since the test compares entry i with zone i. The default
    // stands for four players, the only other count passed in.
    switch (players) {
        case 2:
            return {Facing::Top, Facing::Bottom};
        case 3:
            return {Facing::Top, Facing::Bottom, Facing::Bottom};
        default:
            return {Facing::Top, Facing::Top, Facing::Bottom, Facing::Bottom};
    }
}

TEST(Board, ZonesShareTheScreenEquallyAndFaceTheirPlayers) {
    for (Size size : kSizes)
        for (int players : {2, 3, 4}) {
            SCOPED_TRACE(Label(size, players));
            GameWorld world({}, size.width, size.height);
            world.startMatch(players, 15);
            // The boxes are read after a frame has run with the new match, not straight after the
            // start.
            world.step();
            const UserAreaList& zones = world.zones();
            // Has to stop the test here: the loop below indexes facings by zone, and an extra zone
            // would read past its end.
            ASSERT_EQ(int(zones.size()), players);
            bool wide = size.width > size.height;
            std::vector<Facing> facings =
                wide ? std::vector<Facing>(size_t(players), Facing::Bottom) : TallFacings(players);
            // For 540x960 and three players the screen is 518400 square pixels and a share 172800.
            // The tolerance of a thousandth of the screen, about 518, leaves room for float
            // rounding and edges that fall between pixels.
            float screen = float(size.width) * float(size.height), share = screen / float(players), total = 0;
            std::vector<tr::Rect> boxes;
            for (size_t i = 0; i < zones.size(); ++i) {
                const tr::GameObject& zone = zones[i]->gameObject();
                tr::Rect box = BoxOf(zone);
                EXPECT_NEAR(box.w * box.h, share, screen * 0.001f) << "zone " << i;
                EXPECT_GE(box.x, -0.5f);
                EXPECT_GE(box.y, -0.5f);
                EXPECT_LE(box.x + box.w, float(size.width) + 0.5f);
                EXPECT_LE(box.y + box.h, float(size.height) + 0.5f);
                EXPECT_EQ(FacingOf(zone), facings[i]) << "zone " << i;
                if (wide) {
                    // Side by side in player order, each the full height.
                    EXPECT_NEAR(box.h, float(size.height), 0.5f);
                    // The first zone has no neighbour to its left, and boxes is still empty then,
                    // so back() must not be called.
                    if (i > 0) {
                        EXPECT_NEAR(box.x, boxes.back().x + boxes.back().w, 0.5f);
                    }
                }
                // Only the earlier zones are in boxes at this point, so a pair is compared once
                // and a zone never with itself.
                for (size_t j = 0; j < boxes.size(); ++j)
                    EXPECT_LT(Overlap(box, boxes[j]), 1.0f) << "zones " << j << " and " << i;
                boxes.push_back(box);
                total += box.w * box.h;
            }
            // Together with the checks for edges and overlaps this shows that the zones tile the
            // screen: they stay inside it, do not cover one another and add up to its whole area.
            EXPECT_NEAR(total, screen, screen * 0.001f) << "the zones cover the screen";
        }
}

TEST(Board, AFourDigitCountFitsOnOneLineInEveryZone) {
    tr::FontCache fonts;
    for (Size size : kSizes)
        for (int players : {2, 3, 4}) {
            SCOPED_TRACE(Label(size, players));
            GameWorld world({}, size.width, size.height);
            world.startMatch(players, 60);
            // Taps are made once the countdown is over; 4.0 seconds is 241 frames, counting the
            // one in which the countdown began.
            world.runTo(4.0);
            // Writing the score directly saves thousands of taps. The tap that follows takes 9998
            // to 9999 through the game's own path, which also brings the new number into the
            // label.
            for (UserArea* zone : world.zones())
                zone->Data()->Score = 9998;
            for (int id = 0; id < players; ++id)
                world.tapZone(id);
            // One frame for the fingers to go down, one for them to lift.
            world.step(2);
            // The layout is measured at the canvas's own scale, which depends on the screen size,
            // so the result holds for the size under test.
            float ppu = world.uiManager().MyCanvas->scaleFactor();
            for (UserArea* zone : world.zones()) {
                // Checked before measuring, because a label still showing a shorter count would
                // fit and prove nothing.
                ASSERT_EQ(zone->tmpCounter->text(), "9999");
                const tr::TextLayout& layout = zone->tmpCounter->layout(fonts, ppu);
                EXPECT_EQ(layout.lines.size(), 1u) << zone->Data()->Name;
                EXPECT_TRUE(layout.fits) << zone->Data()->Name;
            }
        }
}

// A middle text and its turned copy, as the players at each end see them.
struct MiddleText {
    const tr::Text* upright = nullptr;
    const tr::Text* turned = nullptr;
};

// Starts from the copies and follows source back to the original. Switched-off copies have to be
// listed as well: on a one-sided board the copies are inactive, and without them the caller would
// find no text to check.
std::vector<MiddleText> MiddleTexts(GameWorld& world) {
    std::vector<MiddleText> out;
    for (MirrorText* copy : world.screen()->gameObject().getComponentsInChildren<MirrorText>(true))
        out.push_back({copy->source.get(), copy->getComponent<tr::Text>()});
    return out;
}

// Checks one moment of a match, so the caller moves the world to that moment first. The ASSERT
// lines leave only this helper, not the test that called it.
void ExpectReadFromBothEnds(GameWorld& world, bool twoSided, const std::string& moment) {
    SCOPED_TRACE(moment);
    int shown = 0;
    for (const MiddleText& text : MiddleTexts(world)) {
        ASSERT_NE(text.upright, nullptr);
        ASSERT_NE(text.turned, nullptr);
        // Which texts are visible changes through the match, so a hidden original is skipped
        // rather than failed. Its copy may stay active only if it is empty.
        if (!text.upright->gameObject().activeInHierarchy()) {
            // A copy never outlives what it copies ("GO!" once it has faded).
            if (text.turned->gameObject().activeInHierarchy()) {
                EXPECT_EQ(text.turned->text(), "");
            }
            continue;
        }
        const std::string& name = text.upright->gameObject().name();
        ++shown;
        EXPECT_EQ(FacingOf(text.upright->gameObject()), Facing::Bottom) << name;
        // Works in both directions: the copy has to be there on a two-sided board and has to be
        // off on a one-sided one, where nothing more is left to compare.
        EXPECT_EQ(text.turned->gameObject().activeInHierarchy(), twoSided) << name;
        if (!twoSided) continue;
        EXPECT_EQ(FacingOf(text.turned->gameObject()), Facing::Top) << name;
        EXPECT_EQ(text.turned->text(), text.upright->text()) << name;
        EXPECT_EQ(text.turned->color(), text.upright->color()) << name;
        // The turned copy above, toward the players it faces.
        tr::Rect forBottom = BoxOf(text.upright->gameObject()), forTop = BoxOf(text.turned->gameObject());
        // Compares the centres, with y growing upward, so the larger value is nearer the top edge.
        EXPECT_LT(forBottom.y + forBottom.h / 2, forTop.y + forTop.h / 2) << name;
    }
    // Without this the check would pass when the loop skipped all the texts.
    EXPECT_GT(shown, 0) << "something is shown in the middle";
}

TEST(Board, MiddleTextsReadFromBothEndsWhileAPlayerSitsAtTheTop) {
    struct Case {
        Size size;
        int players;
        bool twoSided;
    } cases[] = {
        {{540, 960}, 2, true},  {{540, 960}, 3, true},   {{540, 960}, 4, true},   {{1080, 2400}, 3, true},
        {{768, 1024}, 4, true}, {{1280, 720}, 2, false}, {{1280, 720}, 4, false}, {{1920, 1080}, 3, false},
    };
    // The times given to runTo count from the start of the match, not from the previous call, so
    // they must rise: 0.2, 1.6, 3.6 and 16.0 stop after frames 13, 97, 217 and 961.
    for (const Case& c : cases) {
        SCOPED_TRACE(Label(c.size, c.players));
        GameWorld world({}, c.size.width, c.size.height);
        world.startMatch(c.players, 15);
        EXPECT_EQ(world.screen()->IsTwoSided(), c.twoSided);
        world.runTo(0.2);
        ExpectReadFromBothEnds(world, c.twoSided, "READY");
        world.runTo(1.6);
        ExpectReadFromBothEnds(world, c.twoSided, "a digit");
        world.runTo(3.6);
        ExpectReadFromBothEnds(world, c.twoSided, "GO! and the clock at 15");
        world.runTo(16.0);
        ExpectReadFromBothEnds(world, c.twoSided, "the clock flashing");
    }
}

// With three players on a tall screen the one at the top holds the upper third, so the zones meet
// at two thirds of the height: 640 of 960. On 1280x720 the clock's 0.86 comes to 619.2 pixels from
// the bottom and the countdown's 0.5 to 360.
TEST(Board, TheMiddleSitsWhereTheZonesMeet) {
    // Heights of the centres as shares of the screen's height from the bottom; side by side, the
    // clock keeps to the top edge above the counts and the countdown stays in the middle.
    struct Case {
        Size size;
        int players;
        float countdown, clock;
    } cases[] = {
        {{540, 960}, 2, 0.5f, 0.5f},   {{540, 960}, 3, 2.0f / 3, 2.0f / 3},
        {{540, 960}, 4, 0.5f, 0.5f},   {{1080, 2400}, 3, 2.0f / 3, 2.0f / 3},
        {{1280, 720}, 3, 0.5f, 0.86f}, {{1920, 1080}, 4, 0.5f, 0.86f},
    };
    auto centre = [](const tr::GameObject& node) {
        tr::Rect box = BoxOf(node);
        return tr::Vec2{box.x + box.w / 2, box.y + box.h / 2};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Label(c.size, c.players));
        GameWorld world({}, c.size.width, c.size.height);
        world.startMatch(c.players, 15);
        world.runTo(1.0);
        tr::Vec2 countdown = centre(world.screen()->timeUI->gameObject());
        EXPECT_NEAR(countdown.y, c.countdown * float(c.size.height), 1.0f);
        world.runTo(4.0);
        tr::GameObject& clock = world.screen()->scrTimer->gameObject();
        // By now the countdown has given way to the clock; a hidden clock's position would say
        // nothing about what players see.
        ASSERT_TRUE(clock.activeInHierarchy());
        EXPECT_NEAR(centre(clock).y, c.clock * float(c.size.height), 1.0f);
        EXPECT_NEAR(centre(clock).x, float(c.size.width) / 2, 1.0f);
    }
}

TEST(Board, OnAWideScreenTheKeysRunAcrossTheKeyboardInTheZonesOrder) {
    struct Case {
        Size size;
        int players;
        std::vector<std::string> keys;  // zone A's first
    } cases[] = {
        {{540, 960}, 3, {"q", "p", "z"}},
        {{540, 960}, 4, {"q", "p", "z", "m"}},
        {{1280, 720}, 2, {"q", "p"}},
        {{1280, 720}, 3, {"q", "b", "p"}},
        {{1920, 1080}, 4, {"q", "z", "m", "p"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Label(c.size, c.players));
        GameWorld world({}, c.size.width, c.size.height);
        world.startMatch(c.players, 15);
        world.runTo(4.0);
        // Zone 0 gets one press, zone 1 two, and so on, so the expected counts all differ. Two
        // keys swapped between zones would show up, which equal counts would hide.
        for (size_t id = 0; id < c.keys.size(); ++id)
            for (size_t n = 0; n <= id; ++n) {
                world.ui.input().pressKey(c.keys[id]);
                world.step(4);
            }
        for (int id = 0; id < c.players; ++id)
            EXPECT_EQ(world.score(id), id + 1) << "zone " << id << ", key " << c.keys[size_t(id)];
    }
}

TEST(Board, TurningTheScreenInAMatchMovesTheZonesAndKeepsTheCounts) {
    GameWorld world({}, 540, 960);
    world.startMatch(4, 30);
    world.runTo(4.0);
    for (int id = 0; id < 4; ++id)
        for (int n = 0; n <= id; ++n) {
            world.tapZone(id);
            world.step(2);
        }
    // Looks at the stored score and at the label, since a new layout could keep one and lose the
    // other.
    auto expectCounts = [&] {
        for (int id = 0; id < 4; ++id) {
            EXPECT_EQ(world.score(id), id + 1);
            EXPECT_EQ(world.counterText(id), std::to_string(id + 1));
        }
    };
    expectCounts();
    // The sides are swapped while the match runs, turning a tall board into a wide one; two frames
    // pass before the new places are read.
    world.engine.setScreenSize(960, 540);
    world.step(2);
    EXPECT_FALSE(world.screen()->IsTwoSided());
    for (size_t i = 0; i < world.zones().size(); ++i)
        EXPECT_EQ(FacingOf(world.zones()[i]->gameObject()), Facing::Bottom) << "zone " << i;
    expectCounts();
    // A press lands on the zone now under the finger.
    world.tapZone(3);
    world.step(2);
    EXPECT_EQ(world.score(3), 5);
    world.engine.setScreenSize(540, 960);
    world.step(2);
    EXPECT_TRUE(world.screen()->IsTwoSided());
    EXPECT_EQ(FacingOf(world.zones()[0]->gameObject()), Facing::Top);
    ExpectReadFromBothEnds(world, true, "back to tall");
}

}  // namespace
}  // namespace tap_race::testing
