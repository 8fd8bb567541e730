// The framework's popup base and layer on their own: hidden after Init yet active, touches passing
// a hidden popup and stopped by a shown one, the scale "pop" of the panel, and the layer's size.

#include "platform/DesktopEngine.h"
#include "sdk/core/SDKBasePopup.h"

#include <gtest/gtest.h>

#include "platform/assets/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "sdk/core/SContainer.h"
#include "sdk/core/SdkWorld.h"
#include "sdk/popups/InfoPopup.h"

namespace InHouseSDK::test {
namespace {

// Runs popups in a full SDK world whose scene also holds a game canvas with one full-screen button
// beneath the framework's layer. The button's click count tells whether a tap passed through a
// popup or was stopped by it. Popups are made from a template under the SDK's container and
// initialised by hand, which leaves them hidden until Show. Other tests step time to sample the
// panel's scale animation, move the panel for a banner strip, or build engines of their own to
// check the layer's size.
class SDKBasePopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.configure(Config{});
        world.start();
        // The game's UI below the framework's layer: a full-screen button that counts touches.
        tr::GameObject& canvas = world.engine->scene().create("GameCanvas");
        canvas.addComponent<tr::Canvas>();
        tr::GameObject& under = canvas.scene().create("Under", &canvas);
        under.rect().stretchToParent();
        under.addComponent<tr::Image>();
        under.addComponent<tr::Button>().onClick().addListener([this] { ++clicksBelow; });
        world.step();
    }

    // Goes through the template and then Init, and returns a popup that is still hidden. The scene
    // holds the object, so the caller has nothing to free.
    InfoPopup& make() {
        tr::TemplateResult made = world.engine->templates().instantiate("InHouseSDK/Prefabs/pInfo-en",
                                                                        world.sdk().containerUI.get());
        EXPECT_TRUE(made);
        auto* popup = made.root->getComponent<InfoPopup>();
        popup->Init();
        return *popup;
    }
    float panelScale(const SDKBasePopup& popup) const { return popup.pContainer->rect().localScale().x; }

    SdkWorld world;
    int clicksBelow = 0;
};

TEST_F(SDKBasePopupTest, ThePanelMovesJustClearOfTheBannerStripAndBackWhileThePopupStillFillsTheLayer) {
    InfoPopup& popup = make();
    tr::RectTransform& panel = popup.pContainer->rect();
    const float half = popup.rect().size().y / 2, panelHalf = panel.size().y / 2;
    // Heights count from the layer's centre, so -half + panelHalf rests the panel on the bottom
    // edge. Designed 50 above it with a strip of 150, the panel must rise by 100 to end at +150. A
    // positive inset is a strip at the bottom, a negative one at the top, and a strip at the far
    // edge moves nothing.
    const struct {
        const char* what;
        float designedY, inset, expectedY;
    } cases[] = {
        {"a centred panel is already clear", 0, 150, 0},
        {"a panel 100 into the bottom strip rises by 100", -half + panelHalf + 50, 150,
         -half + panelHalf + 150},
        {"a bottom panel and a top strip", -half + panelHalf + 50, -150, -half + panelHalf + 50},
        {"a panel 100 into the top strip drops by 100", half - panelHalf - 50, -150, half - panelHalf - 150},
        {"without a banner it stays where it was designed", -half + panelHalf + 50, 0,
         -half + panelHalf + 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes back any shift from the row before; otherwise the popup could count the new
        // designed position as an already shifted one.
        popup.keepPanelClearOfBanner(0);
        panel.setAnchoredPosition({12, c.designedY});
        popup.keepPanelClearOfBanner(c.inset);
        popup.keepPanelClearOfBanner(c.inset);  // asked every frame: no further move
        EXPECT_FLOAT_EQ(panel.anchoredPosition().y, c.expectedY);
        EXPECT_FLOAT_EQ(panel.anchoredPosition().x, 12);
        popup.keepPanelClearOfBanner(0);
        EXPECT_FLOAT_EQ(panel.anchoredPosition().y, c.designedY) << "back once the banner goes";
    }
    // Only the panel inside moves. Zero offsets on the stretched root mean that it still spans the
    // layer, strip area included.
    EXPECT_EQ(popup.rect().offsetMin(), (tr::Vec2{0, 0})) << "the popup still covers the whole layer";
    EXPECT_EQ(popup.rect().offsetMax(), (tr::Vec2{0, 0}));
}

TEST_F(SDKBasePopupTest, AfterInitItIsHiddenButActiveAndLetsTouchesThrough) {
    InfoPopup& popup = make();
    EXPECT_TRUE(popup.IsHide());
    EXPECT_TRUE(popup.gameObject().activeInHierarchy());
    ASSERT_NE(popup.CanvasGroup(), nullptr);
    EXPECT_EQ(popup.CanvasGroup()->alpha(), 0);
    EXPECT_FALSE(popup.CanvasGroup()->blocksRaycasts());
    EXPECT_EQ(popup.rect().anchorMin(), (tr::Vec2{0, 0}));
    EXPECT_EQ(popup.rect().anchorMax(), (tr::Vec2{1, 1}));
    // The centre of the screen is where the panel lies, so this click gets through only because
    // the hidden popup does not block raycasts.
    world.tap(world.engine->screenSize() * 0.5f);
    EXPECT_EQ(clicksBelow, 1);

    popup.Show({});
    // This point lies beside the panel, so it is the popup's full-layer root that must stop the
    // tap.
    world.tap({10, 10});
    EXPECT_EQ(clicksBelow, 1) << "a shown popup takes the touch, even beside its panel";
    popup.Hide();
    world.tap({10, 10});
    EXPECT_EQ(clicksBelow, 2);
}

TEST_F(SDKBasePopupTest, TheAccessorAddsAGroupFaderWhenTheTemplateHasNone) {
    // Adding the component to an empty object bypasses the template, so there is neither a fader
    // nor a panel; Init has to supply the fader.
    tr::GameObject& bare = world.engine->scene().create("Bare", world.sdk().containerUI.get());
    auto& popup = bare.addComponent<InfoPopup>();
    EXPECT_EQ(bare.getComponent<tr::CanvasGroup>(), nullptr);
    popup.Init();
    ASSERT_NE(bare.getComponent<tr::CanvasGroup>(), nullptr);
    EXPECT_EQ(popup.CanvasGroup(), bare.getComponent<tr::CanvasGroup>());
    // Without a panel it shows at once, with nothing to animate.
    popup.Show({});
    EXPECT_FALSE(popup.IsHide());
    EXPECT_EQ(popup.CanvasGroup()->alpha(), 1);
    EXPECT_TRUE(popup.CanvasGroup()->blocksRaycasts());
    EXPECT_FALSE(world.engine->tweens().isTweening(popup.TweenId()));
}

TEST_F(SDKBasePopupTest, ShowPopsThePanelAndASecondShowRestartsIt) {
    InfoPopup& popup = make();
    popup.Show({});
    EXPECT_FLOAT_EQ(panelScale(popup), 0.9f);
    // The pop runs from 0.9 up to 1.1 at half a second and settles at 1.0 after one second.
    world.seconds(0.5);
    EXPECT_NEAR(panelScale(popup), 1.1f, 0.01);
    world.seconds(0.2);
    // The first pop is 0.7 seconds in. Left alone it would end 0.3 seconds from now, so a scale
    // still above 1.0 at 0.9 seconds shows that the second run counts from its own start.
    popup.Show({});
    EXPECT_FLOAT_EQ(panelScale(popup), 0.9f) << "restarted from the small end";
    world.seconds(0.9);
    EXPECT_GT(panelScale(popup), 1.0f);
    // Now 1.05 seconds have passed since the second Show, so the scale has settled and no tween
    // may remain under the popup's id.
    world.seconds(0.15);
    EXPECT_FLOAT_EQ(panelScale(popup), 1.0f) << "one second after the second show";
    EXPECT_FALSE(world.engine->tweens().isTweening(popup.TweenId()));
}

TEST_F(SDKBasePopupTest, TheLayerTakesTheReferenceSizeOnlyOfAScreenScaler) {
    const struct {
        const char* name;
        std::optional<tr::CanvasScaler::ScaleMode> mode;  // none: no scaler in the scene
        tr::Vec2 size;
    } cases[] = {
        {"no scaler", std::nullopt, {300, 200}},
        {"constant pixel size", tr::CanvasScaler::ScaleMode::ConstantPixelSize, {300, 200}},
        {"scale with screen size", tr::CanvasScaler::ScaleMode::ShrinkToFit, {720, 1280}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each row keeps a scaler made for one row out of the scene of the next.
        tr::DesktopEngine engine;
        if (c.mode) {
            auto& scaler = engine.scene().create("GameCanvas").addComponent<tr::CanvasScaler>();
            scaler.setScaleMode(*c.mode);
            scaler.setReferenceResolution({720, 1280});
        }
        tr::GameObject& parent = engine.scene().create("Parent");
        parent.rect().setSizeDelta({300, 200});
        tr::GameObject& layer = engine.scene().create("Layer", &parent);
        layer.rect().setAnchors({0, 0}, {1, 1});
        // These offsets make the layer 300 - 30 - 10 = 260 wide and 200 + 5 - 20 = 185 high, at
        // double scale. Init must clear all of it, or the size could not come out as the parent's
        // 300 by 200.
        layer.rect().setOffsets({10, 20}, {-30, 5});
        layer.rect().setLocalScale(2.0f);
        auto& container = layer.addComponent<SContainer>();
        // The name is already changed when the component is added, before Init.
        EXPECT_EQ(layer.name(), "SDK_CONTAINER");
        container.Init();
        EXPECT_EQ(layer.rect().size(), c.size);
        EXPECT_EQ(layer.rect().localScale().x, 1);
    }
}

}  // namespace
}  // namespace InHouseSDK::test
