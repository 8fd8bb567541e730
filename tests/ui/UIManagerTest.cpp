/*
 * Tests how the UI manager makes, caches, replaces and releases elements in its screen, popup and
 * notify layers. A show call finds the element's template from its class name, reuses a cached
 * instance if there is one, and hides what the new element replaces. The element classes write
 * their Show, Hide, Clear and Back calls to one journal, so the expected lists check the order
 * across layers as well as the calls themselves. Destroyed objects leave the containers only when
 * a frame ends, so tests that count children step the world first. The last tests cover the timed
 * block on touches.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <vector>

#include "UiTestWorld.h"

namespace ui_test {
namespace {

using tap_race::UIManager;
using ::testing::ElementsAre;

class UIManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(world.manager, nullptr) << "the test UI root did not load"; }
    UIManager& ui() { return *world.manager; }
    // Returns a copy of the lines written after the mark, which is the journal's size taken just
    // before the call under test. The journal must not be cleared in between, or the mark would
    // lie past its end.
    std::vector<std::string> journalSince(size_t mark) const {
        return {journal().begin() + long(mark), journal().end()};
    }

    UiTestWorld world;
};

// The two counts differ on purpose: childCount still includes objects waiting to be destroyed,
// while children() already leaves them out.
TEST_F(UIManagerTest, InitDestroysWhatTheDesignerLeftInTheContainers) {
    EXPECT_EQ(world.container("CONTAINER_SCREEN").childCount(), 1);  // destruction waits for the frame's end
    EXPECT_TRUE(world.container("CONTAINER_SCREEN").children().empty());
    EXPECT_TRUE(world.container("CONTAINER_POPUP").children().empty());
    world.step();
    EXPECT_EQ(world.container("CONTAINER_SCREEN").childCount(), 0);
    EXPECT_EQ(world.container("CONTAINER_POPUP").childCount(), 0);
}

TEST_F(UIManagerTest, ANewElementIsPlacedInItsLayerFilledOutAndShownWithTheData) {
    ui().ShowScreen<ScreenMain>();
    ui().ShowPopup<PopupOver>(std::vector<int>{3, 1});
    ScreenMain* screen = ui().GetExistScreen<ScreenMain>();
    PopupOver* popup = ui().GetExistPopup<PopupOver>();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(screen->gameObject().parent(), &world.container("CONTAINER_SCREEN"));
    EXPECT_EQ(popup->gameObject().parent(), &world.container("CONTAINER_POPUP"));
    EXPECT_EQ(screen->rect().localScale(), (tr::Vec3{1, 1, 1}));
    EXPECT_EQ(screen->rect().anchorMin(), (tr::Vec2{0, 0}));
    EXPECT_EQ(screen->rect().anchorMax(), (tr::Vec2{1, 1}));
    EXPECT_EQ(screen->rect().sizeDelta(), (tr::Vec2{0, 0}));
    // Given a pointer, any_cast returns null for a wrong type instead of throwing, so a mismatch
    // shows up as a failed assertion.
    auto* data = std::any_cast<std::vector<int>>(&popup->lastData);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(*data, (std::vector<int>{3, 1}));
    EXPECT_EQ(ui().CurScreen(), screen);
    EXPECT_EQ(ui().CurPopup(), popup);
    // Made hidden by Init, so the layer's hide-all has nothing more to hide.
    EXPECT_THAT(journal(), ElementsAre("ScreenMain.Hide", "ScreenMain.Clear", "ScreenMain.Show",
                                       "PopupOver.Hide", "PopupOver.Clear", "PopupOver.Show"));
}

// The second call must not reach the element at all: no Hide, Clear or Show line, and no second
// instance in the container.
TEST_F(UIManagerTest, ShowingAVisiblePopupAgainWithoutForceDoesNothing) {
    ui().ShowPopup<PopupChoose>();
    size_t mark = journal().size();
    ui().ShowPopup<PopupChoose>();
    EXPECT_TRUE(journalSince(mark).empty());
    EXPECT_FALSE(ui().GetExistPopup<PopupChoose>()->IsHide());
    EXPECT_EQ(world.container("CONTAINER_POPUP").children().size(), 1u);
}

// Clear comes before anything is hidden. The notifies then go in the reverse of the order they
// were shown, followed by the popup, and the screen hides itself last before it shows again.
TEST_F(UIManagerTest, AForcedScreenHidesEveryNotifyAndPopupThenItselfAndShowsAgain) {
    ui().ShowScreen<ScreenMain>();
    ui().ShowPopup<PopupChoose>();
    ui().ShowNotify<NotifyToast>();
    ui().ShowNotify<NotifyBadge>();
    ui().ShowPopup<PopupOver>();  // PopupChoose is hidden here, so only PopupOver is hidden below
    size_t mark = journal().size();
    ui().ShowScreen<ScreenMain>({}, true);
    EXPECT_THAT(journalSince(mark), ElementsAre("ScreenMain.Clear", "NotifyBadge.Hide", "NotifyToast.Hide",
                                                "PopupOver.Hide", "ScreenMain.Hide", "ScreenMain.Show"));
    EXPECT_FALSE(ui().GetExistScreen<ScreenMain>()->IsHide());
    EXPECT_TRUE(ui().GetExistNotify<NotifyToast>()->IsHide());
    EXPECT_TRUE(ui().GetExistNotify<NotifyBadge>()->IsHide());
}

// Only popups replace one another here: showing a popup leaves the screen and the notify visible,
// and a second notify joins the first, becoming the current one.
TEST_F(UIManagerTest, APopupLeavesTheScreenAndNotifiesStackWithoutHidingEachOther) {
    ui().ShowScreen<ScreenMain>();
    ui().ShowNotify<NotifyToast>();
    ui().ShowPopup<PopupChoose>();
    ui().ShowNotify<NotifyBadge>();
    EXPECT_FALSE(ui().GetExistScreen<ScreenMain>()->IsHide());
    EXPECT_FALSE(ui().GetExistNotify<NotifyToast>()->IsHide());
    EXPECT_FALSE(ui().GetExistNotify<NotifyBadge>()->IsHide());
    EXPECT_EQ(ui().CurNotify(), ui().GetExistNotify<NotifyBadge>());
}

// Coming back must reuse the same object, hence the pointer comparison. Being the last child puts
// it on top, since later siblings are drawn over earlier ones.
TEST_F(UIManagerTest, AReplacedPopupStaysCachedAndHiddenAndComesBackOnTop) {
    ui().ShowPopup<PopupChoose>();
    PopupChoose* choose = ui().GetExistPopup<PopupChoose>();
    ui().ShowPopup<PopupOver>();
    EXPECT_EQ(ui().GetExistPopup<PopupChoose>(), choose);
    EXPECT_TRUE(choose->IsHide());
    EXPECT_EQ(ui().CurPopup(), ui().GetExistPopup<PopupOver>());

    ui().ShowPopup<PopupChoose>();
    EXPECT_EQ(ui().GetExistPopup<PopupChoose>(), choose);
    std::vector<tr::GameObject*> order = world.container("CONTAINER_POPUP").children();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order.back(), &choose->gameObject());
}

// The tutorial is the exception to caching: it is destroyed when replaced. Its endless sequence is
// never stopped by Hide, so only destruction can end it. The tag is copied out beforehand because
// the pointer is no longer usable afterwards; it comes from the instance id, so a different tag
// later proves a new object.
TEST_F(UIManagerTest, TheTutorialIsHiddenAndDestroyedWhenAnotherPopupReplacesIt) {
    ui().ShowPopup<PopupTutorial>();
    PopupTutorial* tutorial = ui().GetExistPopup<PopupTutorial>();
    ASSERT_NE(tutorial, nullptr);
    tr::Handle<PopupTutorial> watched(tutorial);
    std::string tag = tutorial->tag();
    world.step();
    ASSERT_TRUE(world.engine.tweens().isTweening(tag));

    size_t mark = journal().size();
    ui().ShowPopup<PopupOver>();
    // The new popup is made (and hidden by its Init) before the tutorial goes.
    EXPECT_THAT(journalSince(mark),
                ElementsAre("PopupOver.Hide", "PopupTutorial.Hide", "PopupOver.Clear", "PopupOver.Show"));
    EXPECT_EQ(ui().GetExistPopup<PopupTutorial>(), nullptr);
    // The handle reads as empty as soon as the object is marked for destruction, before the frame
    // ends; the sequence and the child count are checked after the step.
    EXPECT_FALSE(watched);
    world.step();
    EXPECT_FALSE(world.engine.tweens().isTweening(tag)) << "the tutorial's sequence outlived it";
    EXPECT_EQ(world.container("CONTAINER_POPUP").childCount(), 1);

    ui().ShowPopup<PopupTutorial>();
    ASSERT_NE(ui().GetExistPopup<PopupTutorial>(), nullptr);
    EXPECT_NE(ui().GetExistPopup<PopupTutorial>()->tag(), tag) << "a removed tutorial is made afresh";
}

// Here the replacing popup already exists and is taken from the cache, so the tutorial's removal
// must not depend on a new element being made.
TEST_F(UIManagerTest, ACachedPopupReplacingTheTutorialDestroysItToo) {
    ui().ShowPopup<PopupChoose>();
    ui().ShowPopup<PopupTutorial>();
    ui().ShowPopup<PopupChoose>();
    EXPECT_EQ(ui().GetExistPopup<PopupTutorial>(), nullptr);
    ASSERT_NE(ui().GetExistPopup<PopupChoose>(), nullptr);
    EXPECT_FALSE(ui().GetExistPopup<PopupChoose>()->IsHide());
}

// The show methods are templates on the element class, which cannot be a runtime parameter, so
// each case wraps its call in a captureless lambda stored as a function pointer.
struct MissingCase {
    void (*show)(UIManager&);
    const char* line;
};
std::ostream& operator<<(std::ostream& os, const MissingCase& c) {
    return os << c.line;
}

class UIManagerMissing : public UIManagerTest, public ::testing::WithParamInterface<MissingCase> {};

// The tutorial is the strictest popup to have on screen, because a successful replacement would
// destroy it. Its survival shows that a failed show gives up before touching the current popup.
// The empty journal also shows that the failed element was never initialised, as Init would have
// written a Hide line, and the child counts show that no half-made object stays behind.
TEST_P(UIManagerMissing, LogsTheClassAndPathAndLeavesTheUiAsItWas) {
    ui().ShowPopup<PopupTutorial>();
    PopupTutorial* tutorial = ui().GetExistPopup<PopupTutorial>();
    size_t mark = journal().size();
    LogCatcher log;
    GetParam().show(ui());
    EXPECT_TRUE(log.saw(GetParam().line)) << ::testing::PrintToString(log.lines);
    EXPECT_TRUE(journalSince(mark).empty());
    EXPECT_EQ(ui().CurPopup(), tutorial);
    EXPECT_EQ(ui().GetExistPopup<PopupTutorial>(), tutorial);
    EXPECT_FALSE(tutorial->IsHide());
    EXPECT_EQ(ui().GetExistPopup<PopupMissing>(), nullptr);
    world.step();
    EXPECT_EQ(world.container("CONTAINER_POPUP").childCount(), 1);
    EXPECT_EQ(world.container("CONTAINER_NOTIFY").childCount(), 0);
}

// The logged path is built from the layer's folder and the class name, so the notify case looks
// under Notify instead of Popup.
INSTANTIATE_TEST_SUITE_P(
    Cases, UIManagerMissing,
    ::testing::Values(MissingCase{[](UIManager& m) { m.ShowPopup<PopupMissing>(); },
                                  "Cant found PopupMissing popup. !!!Prefabs/UI/Popup/PopupMissing"},
                      MissingCase{[](UIManager& m) { m.ShowPopup<PopupNoElement>(); },
                                  "Cant found PopupNoElement popup. !!!Prefabs/UI/Popup/PopupNoElement"},
                      MissingCase{[](UIManager& m) { m.ShowPopup<PopupBroken>(); },
                                  "Cant found PopupBroken popup. !!!Prefabs/UI/Popup/PopupBroken"},
                      MissingCase{[](UIManager& m) { m.ShowNotify<NotifyMissing>(); },
                                  "Cant found NotifyMissing notify. !!!Prefabs/UI/Notify/NotifyMissing"}));

// Hiding runs screen, popup, notify. The stray object is created through the scene, unknown to the
// manager, so an empty notify container proves that Release clears the containers themselves and
// not just the cached elements. The final show checks that the manager can be used again after
// Release.
TEST_F(UIManagerTest, ReleaseHidesWhatIsShownDestroysTheContainersAndForgetsTheCache) {
    ui().ShowScreen<ScreenMain>();
    ui().ShowPopup<PopupTutorial>();
    ui().ShowNotify<NotifyToast>();
    std::string tag = ui().GetExistPopup<PopupTutorial>()->tag();
    world.engine.scene().create("Stray", &world.container("CONTAINER_NOTIFY"));
    size_t mark = journal().size();
    ui().Release();
    EXPECT_THAT(journalSince(mark), ElementsAre("ScreenMain.Hide", "PopupTutorial.Hide", "NotifyToast.Hide"));
    EXPECT_EQ(ui().GetExistScreen<ScreenMain>(), nullptr);
    EXPECT_EQ(ui().CurScreen(), nullptr);
    EXPECT_EQ(ui().CurPopup(), nullptr);
    world.step();
    EXPECT_FALSE(world.engine.tweens().isTweening(tag));
    for (const char* c : {"CONTAINER_SCREEN", "CONTAINER_POPUP", "CONTAINER_NOTIFY"})
        EXPECT_EQ(world.container(c).childCount(), 0) << c;

    ui().ShowScreen<ScreenMain>();
    EXPECT_NE(ui().GetExistScreen<ScreenMain>(), nullptr);
}

// Hiding by class does not look at the element's state, so the second call writes another Hide
// line. This differs from hiding a whole layer, which passes over elements that are already
// hidden.
TEST_F(UIManagerTest, HidingByClassHidesTheCachedElementWhateverItsState) {
    ui().HidePopup<PopupChoose>();  // never made: nothing to hide
    EXPECT_TRUE(journal().empty());
    ui().ShowPopup<PopupChoose>();
    ui().HidePopup<PopupChoose>();
    ui().HidePopup<PopupChoose>();
    EXPECT_THAT(journal(), ElementsAre("PopupChoose.Hide", "PopupChoose.Clear", "PopupChoose.Show",
                                       "PopupChoose.Hide", "PopupChoose.Hide"));
    EXPECT_TRUE(ui().GetExistPopup<PopupChoose>()->IsHide());
}

TEST_F(UIManagerTest, SetInteractionUIBlocksTouchesForTwoSecondsAtMost) {
    world.step();
    ui().SetInteractionUI(false);
    world.tap(world.screenCentre());
    EXPECT_EQ(world.backdropClicks(), 0);
    world.step(114);  // 1.93 s after the call
    EXPECT_FALSE(world.ui.events().enabled());
    // Six more frames bring the total to about 2.03 s, just past the limit, and touches work again
    // without a call to enable them.
    world.step(6);
    EXPECT_TRUE(world.ui.events().enabled());
    world.tap(world.screenCentre());
    EXPECT_EQ(world.backdropClicks(), 1);
}

// If the first call's timer were still running, it would lift the block at frame 120, yet touches
// are still off at frame 180. Another 31 frames make 121 since the second call, about 2.02 s, and
// the block ends.
TEST_F(UIManagerTest, RenewingTheBlockRestartsItsTwoSeconds) {
    ui().SetInteractionUI(false);
    world.step(90);
    ui().SetInteractionUI(false);
    world.step(90);  // 3 s after the first call, 1.5 s after the second
    EXPECT_FALSE(world.ui.events().enabled());
    world.step(31);
    EXPECT_TRUE(world.ui.events().enabled());
}

}  // namespace
}  // namespace ui_test
