/*
 * Follows a tap zone from a bare layout to a running match: how an Area finds and numbers its
 * zones, how a finger or key reaches one, how the zone flashes, and who wears the crown. The small
 * tests build a scene in code and call Area and UserArea directly, and there InitData has to run
 * before a zone can count. The others start a whole match in a GameWorld, run it past the
 * countdown, and step at least one frame after a tap before they read scores, colours or crowns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/Area.h"
#include "game/DataManager.h"
#include "game/GameWorld.h"
#include "game/TapPulse.h"
#include "game/ZoneKeyTap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerRelay.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace tap_race {
namespace {

// A layout built in code: zones with their two labels, and plain nodes between them.
struct Layout {
    // The pointers below lead into this engine's scene, so they hold only as long as the Layout
    // does.
    tr::Engine engine;
    Area* area = nullptr;
    std::vector<UserArea*> zones;

    // Makes one child per letter, in order, and gives only a 'z' the zone component and its
    // labels. The zones vector keeps that order to compare with the Area's own list. InitData is
    // left to the test, so the zones start without records.
    explicit Layout(const std::string& children) {
        tr::GameObject& root = engine.scene().create("Area");
        tr::GameObject& holder = engine.scene().create("Zones", &root);
        area = &root.addComponent<Area>();
        // The node whose children the Area looks through for zones.
        area->gUser = &holder;
        for (char c : children) {
            tr::GameObject& child = engine.scene().create(std::string(1, c), &holder);
            if (c != 'z') continue;
            UserArea& zone = child.addComponent<UserArea>();
            zone.tmpName = &engine.scene().create("Name", &child).addComponent<tr::Text>();
            zone.tmpCounter = &engine.scene().create("Counter", &child).addComponent<tr::Text>();
            zones.push_back(&zone);
        }
    }
};

TEST(TapZones, ZonesAreNamedInChildOrderAndOtherChildrenAreSkipped) {
    Layout layout("zxzzxzz");  // 'z' a zone, 'x' a node without one
    layout.area->InitData();
    EXPECT_EQ(layout.area->PlayerNum(), 5);
    // The letters end at D, so the fifth zone shares the fourth's name while its Id goes on to 4.
    // Name is therefore no unique key; Id is.
    const char* names[] = {"A", "B", "C", "D", "D"};
    ASSERT_EQ(layout.area->Users().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        UserArea* zone = layout.area->Users()[size_t(i)];
        EXPECT_EQ(zone, layout.zones[size_t(i)]);
        EXPECT_EQ(zone->Data()->Id, i);
        EXPECT_EQ(zone->Data()->Name, names[i]);
        EXPECT_EQ(zone->tmpName->text(), names[i]);
        EXPECT_EQ(zone->tmpCounter->text(), "0");
    }
}

TEST(TapZones, TheListIsFoundOnceAndEveryInitGivesFreshRecords) {
    Layout layout("zz");
    layout.area->InitData();
    // Leaves a count of 1, so the 0 at the end can only come from the second InitData.
    layout.zones[0]->IncreaseCounter();
    // A zone added later is not picked up; the known ones start again from 0.
    layout.engine.scene().create("Late", layout.area->gUser.get()).addComponent<UserArea>();
    layout.area->InitData();
    EXPECT_EQ(layout.area->PlayerNum(), 2);
    EXPECT_EQ(layout.zones[0]->Data()->Score, 0);
}

TEST(TapZones, ShowClearsTheCountsAndHideStopsTheLayout) {
    Layout layout("zz");
    layout.area->InitData();
    layout.zones[1]->IncreaseCounter();
    layout.zones[1]->IncreaseCounter();
    EXPECT_EQ(layout.zones[1]->tmpCounter->text(), "2");
    layout.area->Hide();
    EXPECT_FALSE(layout.area->gameObject().activeSelf());
    layout.area->Show();
    EXPECT_TRUE(layout.area->gameObject().activeSelf());
    // Show sets both the record and its label back, but keeps the name given by InitData.
    EXPECT_EQ(layout.zones[1]->Data()->Score, 0);
    EXPECT_EQ(layout.zones[1]->tmpCounter->text(), "0");
    EXPECT_EQ(layout.zones[1]->Data()->Name, "B");
}

TEST(TapZones, AZoneWithoutARecordIgnoresPresses) {
    Layout layout("z");
    // InitData has not run, so there is no record to count in. The press has to return quietly and
    // must not make one.
    layout.zones[0]->IncreaseCounter();
    EXPECT_EQ(layout.zones[0]->Data(), nullptr);
}

TEST(ZoneKey, TapsItsZoneOnlyWhileNothingLiesOverIt) {
    tr::Engine engine;
    tr::UiSystem ui(engine);
    tr::GameObject& canvas = engine.scene().create("Canvas");
    canvas.addComponent<tr::CanvasScaler>();
    canvas.addComponent<tr::Canvas>();
    // Each box fills the canvas, so a later one covers the earlier ones completely.
    auto box = [&](const char* name) -> tr::GameObject& {
        tr::GameObject& o = engine.scene().create(name, &canvas);
        o.rect().stretchToParent();
        o.addComponent<tr::Image>();
        return o;
    };
    tr::GameObject& zone = box("Zone");
    int zoneDowns = 0, coverDowns = 0;
    zone.addComponent<tr::PointerRelay>().onDown().addListener([&](const tr::PointerEvent&) { ++zoneDowns; });
    zone.addComponent<ZoneKeyTap>().setKey("q");
    tr::GameObject& cover = box("Popup");
    cover.addComponent<tr::PointerRelay>().onDown().addListener(
        [&](const tr::PointerEvent&) { ++coverDowns; });

    // Four frames let the key go down and come up again, so the next call is a new press and not a
    // held key.
    auto pressQ = [&] {
        ui.input().pressKey("q");
        for (int i = 0; i < 4; ++i)
            engine.step();
    };
    pressQ();
    // The key is lost while the popup lies on top: it neither goes through to the zone nor presses
    // the popup in its place.
    EXPECT_EQ(zoneDowns, 0);
    EXPECT_EQ(coverDowns, 0);
    cover.setActive(false);
    pressQ();
    // Exactly 1: the press made under the popup was dropped, not kept for later.
    EXPECT_EQ(zoneDowns, 1);
}

TEST(TapZones, TheDesignersLayoutsHaveTwoThreeAndFourZonesInPlayerColours) {
    testing::GameWorld world;
    world.startMatch(2, 15);
    ScreenMain& screen = *world.screen();
    ASSERT_EQ(screen.Areas().size(), 3u);
    const char* letters = "ABCD";
    for (size_t a = 0; a < 3; ++a) {
        Area& area = *screen.Areas()[a];
        // The layouts are sorted by size: index 0 has two zones, index 2 has four.
        EXPECT_EQ(area.PlayerNum(), int(a) + 2);
        for (int i = 0; i < area.PlayerNum(); ++i) {
            UserArea& zone = *area.Users()[size_t(i)];
            EXPECT_EQ(zone.gameObject().name(), std::string("Zone") + letters[i]);
            // The colour goes by the player's index alone, so a player looks the same in each
            // layout.
            EXPECT_EQ(zone.tmpName->color(), DataManager::Instance()->Config->nameClrs[size_t(i)]);
        }
    }
    // Only the layout of the match is shown.
    EXPECT_TRUE(screen.Areas()[0]->gameObject().activeSelf());
    EXPECT_FALSE(screen.Areas()[1]->gameObject().activeSelf());
    EXPECT_FALSE(screen.Areas()[2]->gameObject().activeSelf());
}

}  // namespace
}  // namespace tap_race

namespace tap_race {
namespace {

// A finger and each zone's desktop key count in the frame they come in, as a real touch does.
TEST(ZoneKey, FingersAndZoneKeysCountInTheFrameTheyComeIn) {
    testing::GameWorld world;
    world.startMatch(4, 15);
    world.runTo(5);  // past READY and the countdown
    // Zones 1 and 3 are pressed twice, first by key and then by finger, to show that both feed the
    // same count: the scores end at 1, 2, 1, 2.
    struct Press {
        int zone;
        const char* key;  // null: a finger
    } presses[] = {{0, "q"}, {1, "p"}, {2, "z"}, {3, "m"}, {1, nullptr}, {3, nullptr}};
    std::vector<int> expected(4, 0);
    for (auto& p : presses) {
        if (p.key)
            world.ui.input().pressKey(p.key);
        else
            world.tapZone(p.zone);
        // A single frame has to be enough. All four scores are then compared, so a press that
        // lands on the wrong zone fails too.
        world.step();
        ++expected[size_t(p.zone)];
        for (int z = 0; z < 4; ++z)
            EXPECT_EQ(world.score(z), expected[size_t(z)])
                << "zone " << z << " after " << (p.key ? p.key : "a finger");
        world.step();  // the key comes up, the finger lifts
    }
}

}  // namespace
}  // namespace tap_race

namespace tap_race::testing {
namespace {

// The sum of the channel differences, 0 for equal colours. It has to stay a sum, because the limit
// it is compared with below adds up the channels as well.
float Distance(tr::Color a, tr::Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) + std::fabs(a.a - b.a);
}

TEST(TapFlash, FastTappingKeepsTheZonesColourAndNeverStacks) {
    struct Case {
        int tapsPerSecond;
    } cases[] = {{2}, {8}, {15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tapsPerSecond) + " taps/s");
        GameWorld world;
        world.startMatch(2, 15);
        world.runTo(3.6);
        UserArea& zone = *world.zones().at(0);
        TapPulse* pulse = zone.getComponent<TapPulse>();
        ASSERT_NE(pulse, nullptr);
        ASSERT_NE(pulse->fill.get(), nullptr);
        const tr::Color base = pulse->BaseColor();
        // The most one flash may change. Lightening moves a channel c by flashLighten * (1 - c)
        // towards white, and the three channels together give this product. A base of (0.9, 0.2,
        // 0.3) is 0.1 + 0.8 + 0.7 = 1.6 away from white, so its limit is 1.6 * flashLighten.
        // Flashes that stacked would go past it.
        const float brightest = pulse->flashLighten * (3 - base.r - base.g - base.b);
        // Frames between taps at 60 frames a second, rounded down: 30 for 2 taps, 7 for 8, 4 for
        // 15.
        int every = 60 / c.tapsPerSecond;
        float furthest = 0;
        // Two seconds of tapping, with the colour read after each frame so that a short peak is
        // not missed.
        for (int frame = 0; frame < 120; ++frame) {
            if (frame % every == 0) world.tapZone(0);
            world.step();
            tr::Color now = pulse->fill->color();
            furthest = std::max(furthest, Distance(now, base));
            // Still the zone's own colour: red stays the strongest channel of A's red.
            EXPECT_GT(now.r, now.g);
            EXPECT_GT(now.r, now.b);
            EXPECT_FLOAT_EQ(now.a, base.a);
        }
        EXPECT_LE(furthest, brightest + 1e-4f) << "presses do not add up";
        EXPECT_GT(furthest, 0.05f) << "a press shows";
        // Half a second without taps, for the last flash to fade out.
        world.step(30);
        EXPECT_LT(Distance(pulse->fill->color(), base), 1e-5f) << "back to its colour once tapping stops";
        EXPECT_EQ(zone.gameObject().find("Flash"), nullptr) << "no overlay drawn over the zone";
    }
}

}  // namespace
}  // namespace tap_race::testing

namespace tap_race::testing {
namespace {

// The letters of the zones that wear the crown.
std::string Crowned(GameWorld& world) {
    std::string out;
    for (UserArea* zone : world.zones()) {
        // Each zone must have its marker even when it is hidden. The null check below is still
        // needed, since EXPECT_NE lets the function go on after a failure.
        tr::GameObject* crown = zone->leadMarker.get();
        EXPECT_NE(crown, nullptr);
        EXPECT_EQ(crown ? crown->name() : "", "LeadMarker");
        if (crown && crown->activeInHierarchy()) out += zone->Data()->Name;
    }
    return out;
}

TEST(LeadMarker, TheCrownFollowsTheHighestCountWhileTheMatchRuns) {
    struct Step {
        int tapZone;  // -1: none
        const char* crowned;
    };
    // The scores of A, B and C after each step: 0 0 0, 1 0 0, 1 1 0, 1 2 0, 1 2 1, 1 2 2, 2 2 2, 2
    // 2 3. Everyone level at the top wears a crown, but at 0 nobody does.
    const Step steps[] = {{-1, ""}, {0, "A"}, {1, "AB"}, {1, "B"}, {2, "B"}, {2, "BC"}, {0, "ABC"}, {2, "C"}};
    GameWorld world;
    world.startMatch(3, 15);
    world.runTo(1);
    // A tap before the start counts nothing, so the table still begins from 0 for all three.
    world.tapZone(0);
    world.step(2);
    EXPECT_EQ(Crowned(world), "") << "no crown during the countdown";
    world.runTo(3.6);
    for (const Step& s : steps) {
        if (s.tapZone >= 0) world.tapZone(s.tapZone);
        world.step(2);
        EXPECT_EQ(Crowned(world), s.crowned) << "after a tap on " << s.tapZone;
    }
    world.level().TimeOut();
    world.step();
    EXPECT_EQ(Crowned(world), "") << "the race is over";
    // A new race begins without a leader, so the crown of C must not come back from the last one.
    world.level().PlayAgain();
    world.step();
    EXPECT_EQ(Crowned(world), "");
}

}  // namespace
}  // namespace tap_race::testing
