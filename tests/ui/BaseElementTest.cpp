/*
 * Drives popups directly, without going through the UI manager's show calls, in a world that gtest
 * rebuilds with the fixture for each test. An element is instantiated under the popup container
 * and initialised; the tests then show it, hide it, send it the back key or let frames pass, and
 * look at its canvas group, its image or the journal. Init itself hides the element and so writes
 * a Hide line, which is why the journal is cleared after an element is made and before the calls
 * under test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "ui/ListenerElement.h"

namespace ui_test {
namespace {

using ::testing::ElementsAre;

class BaseElementTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp makes gtest skip the test body, so the bodies can use the world
    // without checking the manager again.
    void SetUp() override { ASSERT_NE(world.manager, nullptr) << "the test UI root did not load"; }

    // Made as the UI manager makes it: in the popup container, then initialised.
    template <class T>
    T& make(const std::string& path) {
        tr::GameObject* root = world.templates.instantiate(path, &world.container("CONTAINER_POPUP")).root;
        EXPECT_NE(root, nullptr) << path;
        T* element = root->getComponent<T>();
        element->Init();
        return *element;
    }

    UiTestWorld world;
};

// Hiding works through the canvas group, not by deactivating the object. The backdrop's click
// count is cumulative: 1 after the first tap, still 1 while the popup is shown, 2 once it is
// hidden again.
TEST_F(BaseElementTest, AFreshPopupIsActiveButDrawsNothingAndLetsTouchesThrough) {
    auto& popup = make<PopupChoose>("Prefabs/UI/Popup/PopupChoose");
    EXPECT_TRUE(popup.IsHide());
    EXPECT_TRUE(popup.gameObject().activeInHierarchy());
    ASSERT_NE(popup.CanvasGroup(), nullptr);
    EXPECT_EQ(popup.CanvasGroup()->alpha(), 0);
    EXPECT_FALSE(popup.CanvasGroup()->blocksRaycasts());
    world.step();
    world.tap(world.screenCentre());
    EXPECT_EQ(world.backdropClicks(), 1);

    popup.Show({});
    popup.Show({});
    EXPECT_EQ(popup.CanvasGroup()->alpha(), 1);
    EXPECT_TRUE(popup.CanvasGroup()->blocksRaycasts());
    world.tap(world.screenCentre());
    EXPECT_EQ(world.backdropClicks(), 1) << "a shown popup takes the touch";

    popup.Hide();
    popup.Hide();
    EXPECT_TRUE(popup.IsHide());
    EXPECT_EQ(popup.CanvasGroup()->alpha(), 0);
    world.tap(world.screenCentre());
    EXPECT_EQ(world.backdropClicks(), 2);
}

TEST_F(BaseElementTest, AHiddenElementStillHearsTheBackKeyEveryFrame) {
    auto& popup = make<PopupChoose>("Prefabs/UI/Popup/PopupChoose");
    journal().clear();
    world.ui.input().pressKey("escape");
    world.step(3);
    EXPECT_TRUE(popup.IsHide());
    EXPECT_THAT(journal(), ElementsAre("PopupChoose.Back"));
}

// The group in this template is not interactable, and that marks it: a count of one with the mark
// intact means Init reused the group instead of adding or resetting one.
TEST_F(BaseElementTest, InitKeepsTheTemplatesOwnGroupControl) {
    auto& popup = make<PopupKeepsColour>("Prefabs/UI/Popup/PopupKeepsColour");
    EXPECT_EQ(popup.gameObject().getComponents<tr::CanvasGroup>().size(), 1u);
    EXPECT_FALSE(popup.CanvasGroup()->interactable()) << "not the template's own group";
}

struct DimCase {
    const char* popup;
    bool hasImage;
    tr::Color expected;
};
std::ostream& operator<<(std::ostream& os, const DimCase& c) {
    return os << c.popup;
}

class BasePopupDim : public BaseElementTest, public ::testing::WithParamInterface<DimCase> {};

// One body serves three popup classes, so the element is fetched by its base class and initialised
// here instead of through make().
TEST_P(BasePopupDim, DimsTheRootImageUnlessItKeepsItsColourOrHasNone) {
    tr::GameObject* root = world.templates
                               .instantiate(std::string("Prefabs/UI/Popup/") + GetParam().popup,
                                            &world.container("CONTAINER_POPUP"))
                               .root;
    ASSERT_NE(root, nullptr);
    root->getComponent<tap_race::BasePopup>()->Init();
    auto* image = root->getComponent<tr::Image>();
    ASSERT_EQ(image != nullptr, GetParam().hasImage);
    if (image) {
        EXPECT_EQ(image->color(), GetParam().expected);
    }
    if (tr::GameObject* panel = root->find("Panel")) {
        EXPECT_EQ(panel->getComponent<tr::Image>()->color(), (tr::Color{0, 1, 0, 1}))
            << "only the root is dimmed";
    }
}

// The second colour is the template's own, about (0.07, 0.20, 0.34) and opaque; the last case has
// no image, so its colour is not compared.
INSTANTIATE_TEST_SUITE_P(
    Cases, BasePopupDim,
    ::testing::Values(DimCase{"PopupChoose", true, {0, 0, 0, 0.4f}},
                      DimCase{"PopupKeepsColour", true, {0x12 / 255.f, 0x34 / 255.f, 0x56 / 255.f, 1}},
                      DimCase{"PopupPlain", false, {}}));

// The leaves come before PopupPlain because the journaling class calls its base first and writes
// its own line afterwards. Hide keeps the same order as Show; it is not reversed.
TEST_F(BaseElementTest, TheListenerTreeHearsShowAndHideInListOrder) {
    auto& tree = make<PopupPlain>("Prefabs/Tests/ListenerTree");
    auto* listener = tree.getComponent<tap_race::ListenerElement>();
    EXPECT_EQ(listener->GetListener(2), nullptr) << "a node without a listener";
    EXPECT_EQ(listener->GetListener(7), nullptr);
    EXPECT_NE(listener->GetListener(1), nullptr);
    journal().clear();
    tree.Show({});
    tree.Hide();
    // Branch lists the tree's root again: the loop is cut instead of recursing.
    EXPECT_THAT(journal(), ElementsAre("LeafA.Show", "LeafB.Show", "PopupPlain.Show", "LeafA.Hide",
                                       "LeafB.Hide", "PopupPlain.Hide"));
}

// A step is a sixtieth of a second, so 0.5 s is 30 frames: after 20 nothing has run, after 32 the
// kept popup's action has run once. The other popup is destroyed at frame 20, with its action
// still pending. The null action must pass without effect.
TEST_F(BaseElementTest, APopupsDelayedActionRunsOnTimeAndNotAfterThePopupIsGone) {
    auto& kept = make<PopupChoose>("Prefabs/UI/Popup/PopupChoose");
    auto& gone = make<PopupOver>("Prefabs/UI/Popup/PopupOver");
    int keptRuns = 0, goneRuns = 0;
    kept.DelayToHandle(0.5f, [&] { ++keptRuns; });
    kept.DelayToHandle(0.5f, nullptr);
    gone.DelayToHandle(0.5f, [&] { ++goneRuns; });
    world.step(20);
    gone.gameObject().destroy();
    EXPECT_EQ(keptRuns, 0);
    world.step(12);
    EXPECT_EQ(keptRuns, 1);
    EXPECT_EQ(goneRuns, 0);
}

}  // namespace
}  // namespace ui_test
