/*
 * Builds the node tree of a simulated banner: a root canvas, a strip pinned to the requested
 * place, and two labels on it. The caller gets the root, not the strip, so closing what it was
 * given takes the whole banner down. The root is kept across scene loads, so the banner stays
 * until its owner closes it.
 */
#include "platform/services/SimAdBanner.h"

#include "platform/engine/Engine.h"
#include "platform/services/GamesOverlay.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tr::sim_ads {

GameObject& banner(Engine& engine, const std::string& network, const std::string& unit,
                   SimBannerPlace place) {
    GameObject& root = engine.scene().create("SIM_AD_BANNER");
    root.keepAcrossLoads();
    root.addComponent<CanvasScaler>().setReferenceResolution({1080, 1920});
    root.addComponent<Canvas>().setSortOrder(kBannerSortOrder);

    Vec2 anchor{0.5f, 0};
    switch (place) {
        case SimBannerPlace::Top:
            anchor = {0.5f, 1};
            break;
        case SimBannerPlace::Bottom:
            anchor = {0.5f, 0};
            break;
        case SimBannerPlace::TopLeft:
            anchor = {0, 1};
            break;
        case SimBannerPlace::TopRight:
            anchor = {1, 1};
            break;
        case SimBannerPlace::BottomLeft:
            anchor = {0, 0};
            break;
        case SimBannerPlace::BottomRight:
            anchor = {1, 0};
            break;
        case SimBannerPlace::Center:
            anchor = {0.5f, 0.5f};
            break;
    }
    GameObject& strip = engine.scene().create("Strip", &root);
    // Anchor and pivot are the same point, so the strip sits flush with its edge or corner without
    // an offset. For Top, {0.5, 1} pins its top centre to the screen's top centre; at the 1080
    // reference width, 60 units stay free on each side.
    strip.rect().setAnchors(anchor, anchor);
    strip.rect().setPivot(anchor);
    strip.rect().setSizeDelta({960, 150});
    strip.rect().setAnchoredPosition({0, 0});
    strip.addComponent<Image>().setColor({0.96f, 0.96f, 0.9f, 1});

    GameObject& caption = engine.scene().create("Caption", &strip);
    caption.rect().stretchToParent();
    games_ui::label(caption, "Test banner", 44, {0.15f, 0.15f, 0.2f, 1}).setBold(true);
    GameObject& source = engine.scene().create("Source", &strip);
    // Takes the lower 40% of the strip, 60 of its 150 units.
    source.rect().setAnchors({0, 0}, {1, 0.4f});
    source.rect().setSizeDelta({-24, 0});
    games_ui::label(source, network + "  " + unit, 26, {0.35f, 0.35f, 0.4f, 1}, TextAlignment::MiddleLeft);
    return root;
}

}  // namespace tr::sim_ads
