/*
 * Keeps a chosen index with its caption and opens a list of options on demand. The list is a
 * separate root canvas, built afresh by show and destroyed by hide, holding a blocker that fills
 * it and one button per option. Clicking an option sets the value and closes the list; clicking
 * the blocker only closes it. World positions serve as screen pixels throughout and are converted
 * to the list's own units for placement.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tr {
namespace {

constexpr float kLabelPadding = 20;  // canvas units left of an option's text
constexpr float kDefaultFontSize = 36;

// Keeps overwriting the result on the way up, so the outermost active canvas wins.
Canvas* rootCanvasOf(const GameObject& node) {
    Canvas* found = nullptr;
    for (const GameObject* o = &node; o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>(); c && c->isActiveAndEnabled()) found = c;
    return found;
}

}  // namespace

void Dropdown::setOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // An index that waited for options is brought into range here, without notifying listeners: 5
    // with three options becomes 2.
    value_ = options_.empty() ? 0 : std::clamp(value_, 0, int(options_.size()) - 1);
    refreshCaption();
    // An open list still shows the old options, so it is closed and not patched.
    if (isExpanded()) hide();
}

void Dropdown::set(int index, bool notify) {
    // With no options yet (a template may give the value first) the index waits for them.
    index = options_.empty() ? std::max(index, 0) : std::clamp(index, 0, int(options_.size()) - 1);
    if (index == value_) return;
    value_ = index;
    // Value and caption are both updated before listeners run, so they see the new state.
    refreshCaption();
    if (notify) onValueChanged_.invoke(value_);
}

void Dropdown::setCaptionText(Text* text) {
    caption_ = text;
    refreshCaption();
}

void Dropdown::refreshCaption() {
    // With no options the index may be above 0 while it waits, so emptiness is checked before
    // indexing.
    if (Text* t = caption_.get()) t->setText(options_.empty() ? std::string() : options_[size_t(value_)]);
}

void Dropdown::onPointerClick(const PointerEvent&) {
    if (!isInteractable()) return;
    if (isExpanded())
        hide();
    else
        show();
}

void Dropdown::onEnable() {
    Selectable::onEnable();
    refreshCaption();
}

void Dropdown::onDisable() {
    // The list is not a child of this node, so disabling the dropdown would leave it on screen.
    hide();
    Selectable::onDisable();
}

void Dropdown::show() {
    if (isExpanded() || options_.empty() || !isActiveAndEnabled()) return;
    Canvas* source = rootCanvasOf(gameObject());
    float scale = source ? source->scaleFactor() : 1;
    GameObject& root = gameObject().scene().create(gameObject().name() + " List");
    if (source)
        if (auto* scaler = source->getComponent<CanvasScaler>())
            root.addComponent<CanvasScaler>().copySettingsFrom(*scaler);
    root.addComponent<Canvas>().setSortOrder(kListSortOrder);
    list_ = &root;

    GameObject& blocker = gameObject().scene().create("Blocker", &root);
    blocker.rect().stretchToParent();
    blocker.addComponent<Image>().setColor(Color::clear());
    auto& close = blocker.addComponent<Button>();
    close.setTransition(Transition::None);
    // Holds a handle and not a bare pointer, since the dropdown may be gone before its list.
    close.onClick().addListener([self = Handle<Dropdown>(this)] {
        if (self) self->hide();
    });

    Vec2 corners[4];
    rect().worldCorners(corners);
    // Measures along the side, so rotation does not change the height. Without a set item height,
    // 120 pixels at scale 2 give items of 60 units.
    float worldHeight = std::hypot(corners[3].x - corners[0].x, corners[3].y - corners[0].y);
    float itemHeight = itemHeight_ > 0 ? itemHeight_ : worldHeight / scale;
    float fontSize = itemFontSize_ > 0 ? itemFontSize_ : (caption_ ? caption_->fontSize() : kDefaultFontSize);
    buildItems(root, itemHeight, fontSize);
}

void Dropdown::buildItems(GameObject& root, float itemHeight, float fontSize) {
    Scene& scene = gameObject().scene();
    Vec2 corners[4];
    rect().worldCorners(corners);
    // A rotated dropdown has no fixed lowest or highest corner, so the bounding box of all four is
    // used.
    Vec2 lo = corners[0], hi = corners[0];
    for (Vec2 c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    auto toList = root.rect().localToWorld().inverse().value_or(Affine{});
    Vec2 bottomLeft = toList.apply(lo), topRight = toList.apply(hi);
    float height = itemHeight * float(options_.size());

    GameObject& items = scene.create("Items", &root);
    RectTransform& r = items.rect();
    r.setAnchors({0, 0}, {0, 0});
    // Below the dropdown, or above it when the screen ends first.
    bool below = bottomLeft.y - height >= 0;
    // The canvas ends at y 0. With the dropdown's bottom at 300, five items of 50 fit below; at
    // 200 they would reach -50, so the list stands on the top edge instead. The pivot is whichever
    // edge touches the dropdown.
    r.setPivot(below ? Vec2{0, 1} : Vec2{0, 0});
    r.setSizeDelta({topRight.x - bottomLeft.x, height});
    r.setAnchoredPosition(below ? bottomLeft : Vec2{bottomLeft.x, topRight.y});

    for (size_t i = 0; i < options_.size(); ++i) {
        GameObject& item = scene.create("Item" + std::to_string(i), &items);
        item.rect().setAnchors({0, 1}, {1, 1});
        item.rect().setPivot({0.5f, 1});
        item.rect().setSizeDelta({0, itemHeight});
        // Offsets run down from the top edge: item 2 at height 60 sits at -120.
        item.rect().setAnchoredPosition({0, -itemHeight * float(i)});
        item.addComponent<Image>().setColor(int(i) == value_ ? selectedColor_ : itemColor_);
        // The index is captured by value, because the loop variable is gone by the time of a
        // click.
        item.addComponent<Button>().onClick().addListener([self = Handle<Dropdown>(this), index = int(i)] {
            if (!self) return;
            self->setValue(index);
            self->hide();
        });
        GameObject& label = scene.create("Label", &item);
        label.rect().setAnchors({0, 0}, {1, 1});
        label.rect().setOffsets({kLabelPadding, 0}, {-kLabelPadding, 0});
        auto& text = label.addComponent<Text>();
        // Option strings are shown literally, even when they contain markup.
        text.setRichText(false);
        text.setText(options_[i]);
        text.setFontSize(fontSize);
        text.setColor(itemTextColor_);
        text.setAlignment(TextAlignment::MiddleLeft);
        text.setWrap(false);
    }
}

void Dropdown::hide() {
    if (GameObject* l = list_.get()) l->destroy();
    // Clearing the handle lets show open a new list; with none open, the whole call does nothing.
    list_.reset();
}

}  // namespace tr
