/*
 * Divides the window into rectangles for its panels, in canvas units measured from the bottom
 * left. Refresh takes a snapshot of what the placement depends on, compares it with the last one
 * placed, and does its work only when they differ. It first takes the banner, the margins and the
 * top bar off the window's area, then hands the rest to the upright or the wide arrangement. Both
 * place the recent commands at the bottom and build upwards from there.
 */
#include "sdk/console/CheatWindowLayout.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "sdk/ads/SAdsManager.h"
#include "sdk/core/SManager.h"

namespace InHouseSDK {

namespace {

// The list keeps at least this much height beside an open command (canvas units): the search
// field and a row of entries.
constexpr float kShortestList = 300;

// Puts `node` on `r`, in its parent's units from the bottom left corner.
void put(tr::Handle<tr::GameObject>& node, tr::Rect r) {
    // With both anchors on one point, the size delta is the size itself, and with the pivot at the
    // corner the position is that corner. Negative sizes, from a window too small for its parts,
    // become 0.
    tr::GameObject* n = node.get();
    if (!n) return;
    tr::RectTransform& t = n->rect();
    t.setAnchors({0, 0}, {0, 0});
    t.setPivot({0, 0});
    t.setSizeDelta({std::max(r.w, 0.0f), std::max(r.h, 0.0f)});
    t.setAnchoredPosition({r.x, r.y});
}

bool shown(const tr::Handle<tr::GameObject>& node) {
    tr::GameObject* n = node.get();
    return n && n->activeSelf();
}

int childrenShown(const tr::Handle<tr::GameObject>& node) {
    int count = 0;
    if (tr::GameObject* n = node.get())
        for (int i = 0; i < n->childCount(); ++i)
            count += n->child(i)->activeSelf() ? 1 : 0;
    return count;
}

float canvasScale(const tr::GameObject& node) {
    // The search starts at the node itself, so a canvas on it wins over one further up. Without a
    // canvas the scale is 1.
    for (const tr::GameObject* o = &node; o; o = o->parent())
        if (const tr::Canvas* c = o->getComponent<tr::Canvas>()) return c->scaleFactor();
    return 1;
}

}  // namespace

bool CheatWindowLayout::IsWide() const {
    tr::Vec2 size = rect().size();
    // A square window counts as upright.
    return size.x > size.y;
}

CheatWindowLayout::Situation CheatWindowLayout::Now() const {
    // A runtime input missing from this snapshot would not cause a new placement when it changes.
    // The designer's measures are not in it, so changing one of them alone has no effect until
    // something here differs.
    tr::GameObject* rows = detailRows.get();
    return {rect().size(),
            BannerInset(),
            shown(detailPanel),
            shown(messagePanel),
            childrenShown(recentSlots),
            rows ? rows->rect().size().y : 0};
}

float CheatWindowLayout::BannerInset() const {
    SAdsManager* ads = SAdsManager::HasInstance() ? SAdsManager::Instance() : nullptr;
    if (!ads) return 0;
    float inset = ads->BannerInset(SManager::kBannerStripHeight);
    if (inset == 0) return 0;
    // The strip is measured in the framework layer's units; this window has a scale of its own.
    float layerScale = 1;
    if (SManager* sdk = SManager::HasInstance() ? SManager::Instance() : nullptr)
        if (tr::GameObject* layer = sdk->containerUI.get()) layerScale = canvasScale(*layer);
    // Layer units times the layer's scale give pixels, and dividing by this window's scale gives
    // its own units: 100 at scale 1.5 is 75 in a window at scale 2. The sign, which tells bottom
    // from top, is kept.
    return inset * layerScale / canvasScale(gameObject());
}

void CheatWindowLayout::Refresh() {
    Situation s = Now();
    if (placed_ && *placed_ == s) return;
    placed_ = s;
    // Only one of the two edges moves. With a margin of 20, an inset of 90 puts the bottom at 110
    // and leaves the top 20 below the window's edge; an inset of -90 lowers the top by 110 and
    // leaves the bottom at 20.
    float bottom = margin + std::max(s.bannerInset, 0.0f);
    float top = s.size.y - margin - std::max(-s.bannerInset, 0.0f);
    tr::Rect area{margin, bottom, s.size.x - 2 * margin, top - bottom};
    put(topBar, {area.x, top - barHeight, area.w, barHeight});
    // The count looks at the slots' own active flags, so hiding the panel here does not change the
    // next snapshot.
    if (tr::GameObject* r = recentPanel.get()) r->setActive(s.recent > 0);
    // The area is anchored at its bottom, so reducing the height takes the bar and its gap off the
    // top.
    area.h -= barHeight + gap;
    if (IsWide())
        PlaceWide(s, area);
    else
        PlaceUpright(s, area);
}

float CheatWindowLayout::RecentHeight(int columns, int slots) const {
    if (slots <= 0) return 0;
    columns = std::max(columns, 1);
    // Rounds up: 3 slots in 2 columns make 2 rows, and the height is 52 + 2 * 144 + 12 = 352.
    int rows = (slots + columns - 1) / columns;
    return recentCaptionHeight + float(rows) * slotHeight + float(rows - 1) * slotGap;
}

void CheatWindowLayout::PlaceUpright(const Situation& s, tr::Rect area) {
    float recent = RecentHeight(recentColumns, s.recent);
    put(recentPanel, {area.x, area.y, area.w, recent});
    PlaceSlots(recentColumns);
    float below = recent > 0 ? recent + gap : 0;
    tr::Rect list{area.x, area.y + below, area.w, area.h - below};
    if (s.detail) {
        // The list gives the open command its height, down to a row of entries of its own.
        float wanted = detailRows ? std::min(detailHeight, detailChrome + s.rows) : detailHeight;
        // With 490 wanted and a list of 1000, up to 684 is free and the panel gets its 490. With a
        // list of 600 it gets 284, which leaves the list exactly 300. Below 316 the panel gets
        // nothing.
        float detail = std::clamp(list.h - gap - kShortestList, 0.0f, wanted);
        put(detailPanel, {list.x, list.y, list.w, detail});
        list.y += detail + gap;
        list.h -= detail + gap;
    }
    // The list and the message get the same rectangle, so whichever is shown fills the room.
    put(searchPanel, list);
    put(messagePanel, list);
    if (tr::GameObject* h = hint.get()) h->setActive(false);
}

void CheatWindowLayout::PlaceWide(const Situation& s, tr::Rect area) {
    float recent = RecentHeight(wideRecentColumns, s.recent);
    put(recentPanel, {area.x, area.y, area.w, recent});
    PlaceSlots(wideRecentColumns);
    float below = recent > 0 ? recent + gap : 0;
    float columns = area.h - below;
    float y = area.y + below;
    // The gap comes off before the share is taken: 1000 wide with a gap of 16 and a share of 0.5
    // gives two columns of 492. The clamp leaves both columns at least a fifth of that width.
    float left = (area.w - gap) * std::clamp(wideListShare, 0.2f, 0.8f);
    tr::Rect list{area.x, y, left, columns};
    tr::Rect side{area.x + left + gap, y, area.w - left - gap, columns};
    put(searchPanel, list);
    put(messagePanel, list);
    put(detailPanel, side);
    put(hint, side);
    // The hint fills the side column only while no command is open there.
    if (tr::GameObject* h = hint.get()) h->setActive(!s.detail);
}

void CheatWindowLayout::PlaceSlots(int columns) {
    tr::GameObject* container = recentSlots.get();
    if (!container) return;
    columns = std::max(columns, 1);
    // Fractions of the container's width, so the slots follow it wherever it is stretched.
    int i = 0;
    for (tr::GameObject* slot : container->children()) {
        // Hidden slots keep their cell too, so the height from RecentHeight, which counts shown
        // slots, fits when the shown ones come first.
        int column = i % columns, row = i / columns;
        tr::RectTransform& r = slot->rect();
        r.setAnchors({float(column) / float(columns), 1}, {float(column + 1) / float(columns), 1});
        r.setPivot({0.5f, 1});
        // Neighbours give up half the gap each, and the outer edges stay flush with the container.
        float left = column == 0 ? 0 : slotGap / 2, right = column == columns - 1 ? 0 : slotGap / 2;
        // Offsets run down from the container's top: the second row spans -156 to -300.
        r.setOffsets({left, -float(row) * (slotHeight + slotGap) - slotHeight},
                     {-right, -float(row) * (slotHeight + slotGap)});
        ++i;
    }
}

void CheatWindowLayout::Describe(tr::ComponentInfo<CheatWindowLayout>& info) {
    info.field("topBar", &CheatWindowLayout::topBar)
        .field("searchPanel", &CheatWindowLayout::searchPanel)
        .field("messagePanel", &CheatWindowLayout::messagePanel)
        .field("detailPanel", &CheatWindowLayout::detailPanel)
        .field("recentPanel", &CheatWindowLayout::recentPanel)
        .field("recentSlots", &CheatWindowLayout::recentSlots)
        .field("hint", &CheatWindowLayout::hint)
        .field("margin", &CheatWindowLayout::margin)
        .field("gap", &CheatWindowLayout::gap)
        .field("barHeight", &CheatWindowLayout::barHeight)
        .field("detailRows", &CheatWindowLayout::detailRows)
        .field("detailHeight", &CheatWindowLayout::detailHeight)
        .field("detailChrome", &CheatWindowLayout::detailChrome)
        .field("recentCaptionHeight", &CheatWindowLayout::recentCaptionHeight)
        .field("slotHeight", &CheatWindowLayout::slotHeight)
        .field("slotGap", &CheatWindowLayout::slotGap)
        .field("recentColumns", &CheatWindowLayout::recentColumns)
        .field("wideRecentColumns", &CheatWindowLayout::wideRecentColumns)
        .field("wideListShare", &CheatWindowLayout::wideListShare);
}

}  // namespace InHouseSDK
