/*
 * Assembles the object trees of the games service's screens. overlay makes the root with its
 * canvas, back key and backdrop; panel goes under that root, and rows, labels and buttons are then
 * placed inside the panel. The functions keep no state of their own, so the caller holds on to the
 * returned root and passes it to close.
 */
#include "platform/services/GamesOverlay.h"

#include "platform/engine/Engine.h"
#include "platform/services/GamesBackKey.h"
#include "platform/services/GamesPanelBannerGap.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tr::games_ui {

GameObject& overlay(Engine& engine, const std::string& name, int sortOrder, std::function<void()> onBack) {
    Scene& scene = engine.scene();
    GameObject& root = scene.create(name);
    root.keepAcrossLoads();
    root.addComponent<CanvasScaler>().setReferenceResolution({1080, 1920});
    root.addComponent<Canvas>().setSortOrder(sortOrder);
    root.addComponent<CanvasGroup>();
    // The key gets the same sort order as the canvas, so the screen that reacts to the back key is
    // the one drawn on top.
    root.addComponent<GamesBackKey>().setup(sortOrder, std::move(onBack));

    // Dims the game and takes every touch that misses the panel.
    GameObject& dim = scene.create("Backdrop", &root);
    dim.rect().stretchToParent();
    dim.addComponent<Image>().setColor({0, 0, 0, 0.7f});
    return root;
}

GameObject& panel(GameObject& overlayRoot, Vec2 size) {
    GameObject& node = overlayRoot.scene().create("Panel", &overlayRoot);
    node.rect().setSizeDelta(size);
    Image& image = node.addComponent<Image>();
    image.setColor(kPanelColor);
    image.setCornerRadius(40);
    // Moves the panel while a banner strip is shown, so the panel's anchored position belongs to
    // this component and should not be set elsewhere.
    node.addComponent<GamesPanelBannerGap>();
    return node;
}

GameObject& row(GameObject& parent, const std::string& name, float top, float height, float margin) {
    GameObject& node = parent.scene().create(name, &parent);
    // Stretches with the parent: in a panel 900 wide, a margin of 60 gives a row of 900 - 120 =
    // 780.
    node.rect().setAnchors({0, 1}, {1, 1});
    node.rect().setPivot({0.5f, 1});
    node.rect().setSizeDelta({-2 * margin, height});
    node.rect().setAnchoredPosition({0, -top});
    return node;
}

Text& label(GameObject& node, const std::string& text, float size, Color color, TextAlignment align) {
    Text& t = node.addComponent<Text>();
    t.setRichText(false);
    t.setText(text);
    t.setFontSize(size);
    t.setColor(color);
    t.setAlignment(align);
    t.setWrap(false);
    return t;
}

void button(GameObject& node, const std::string& caption, Color color, std::function<void()> onClick) {
    Image& image = node.addComponent<Image>();
    image.setColor(color);
    image.setCornerRadius(24);
    node.addComponent<Button>().onClick().addListener(std::move(onClick));
    GameObject& captionNode = node.scene().create("Label", &node);
    captionNode.rect().stretchToParent();
    label(captionNode, caption, 48, kInk).setBold(true);
}

void close(GameObject* overlayRoot) {
    if (!overlayRoot) return;
    // Destruction waits for the end of the frame, so deactivating is what makes the screen vanish
    // now. A null root is accepted.
    overlayRoot->setActive(false);
    overlayRoot->destroy();
}

}  // namespace tr::games_ui
