// The framework's popups beside a banner: one opened while the banner shows has its panel end at
// the strip's edge from its first frame, on a turned screen too, and goes back where it was
// designed once the banner goes.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "sdk/ads/AdsWorld.h"
#include "sdk/core/SDKBasePopup.h"
#include "sdk/popups/DailyReward.h"

namespace InHouseSDK::test {
namespace {

TEST(PopupsClearOfTheBanner, APopupOpenedWhileTheBannerShowsIsClearOfItFromItsFirstFrame) {
    AdsWorld ads;
    SAdsManager& m = ads.start(AdsConfig{});
    SdkWorld& world = ads.world;
    world.engine->setScreenSize(1280, 720);
    ASSERT_TRUE(ads.until([&] { return m.NetAAds()->IsLoadedBanner(); }));
    m.ShowBanner(false);
    world.step();
    tr::GameObject* banner = ads.overlay("SIM_AD_BANNER");
    ASSERT_NE(banner, nullptr);
    tr::GameObject& strip = *banner->find("Strip");
    auto stripTop = [&] { return world.ui->events().screenBounds(strip).y; };

    // Made on the layer outside the manager, its panel designed 20 units off the bottom edge.
    DailyReward* popup = DailyReward::Create();
    ASSERT_NE(popup, nullptr);
    tr::RectTransform& panel = popup->pContainer->rect();
    const float designedY = -popup->rect().size().y / 2 + panel.size().y / 2 + 20;
    panel.setAnchoredPosition({0, designedY});
    auto panelBottom = [&] {
        tr::Rect box = world.ui->events().screenBounds(*popup->pContainer);
        return box.y + box.h;
    };
    // At rest the panel ends on the strip's edge (the show's pop scales it for a moment).
    auto restsOnTheStrip = [&] {
        EXPECT_LE(panelBottom(), stripTop() + 0.5f);
        EXPECT_FLOAT_EQ(panel.anchoredPosition().y - panel.size().y / 2,
                        -popup->rect().size().y / 2 + SManager::kBannerStripHeight);
    };
    world.step();
    {
        SCOPED_TRACE("its first frame");
        restsOnTheStrip();
    }
    // The phone turns with the banner still there, and back.
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        world.engine->setScreenSize(w, h);
        world.step();
        restsOnTheStrip();
    }

    m.HideBanner();
    world.step();
    EXPECT_FLOAT_EQ(panel.anchoredPosition().y, designedY) << "back where it was designed";
}

}  // namespace
}  // namespace InHouseSDK::test
