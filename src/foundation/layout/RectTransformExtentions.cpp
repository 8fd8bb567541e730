/*
 * Turns named presets into anchors and pivots by using the enumerator's number as an index into
 * two constant tables, so the order of each table must match its enumeration. Both lookups share
 * one range-checked helper, which leaves the anchors or the pivot untouched for a number outside
 * the table. The size setters read the current size and write the other dimension back with the
 * new one.
 */
#include "foundation/layout/RectTransformExtentions.h"

#include <cstdint>
#include <iterator>

#include "platform/ui/RectTransform.h"

namespace InHouseSDK {
namespace {

using tr::Vec2;

// Fractions of the parent rectangle, with y growing upwards: equal min and max pin to a point,
// differing ones stretch along that axis.
struct Anchors {
    Vec2 min, max;
};

// By preset value; BottomStretch keeps the anchors, so its slot is never read.
constexpr Anchors kAnchors[] = {
    {{0, 1}, {0, 1}},              // TopLeft
    {{0.5f, 1}, {0.5f, 1}},        // TopCenter
    {{1, 1}, {1, 1}},              // TopRight
    {{0, 0.5f}, {0, 0.5f}},        // MiddleLeft
    {{0.5f, 0.5f}, {0.5f, 0.5f}},  // MiddleCenter
    {{1, 0.5f}, {1, 0.5f}},        // MiddleRight
    {{0, 0}, {0, 0}},              // BottomLeft
    {{0.5f, 0}, {0.5f, 0}},        // BottonCenter
    {{1, 0}, {1, 0}},              // BottomRight
    {},                            // BottomStretch
    {{0, 0}, {0, 1}},              // VertStretchLeft
    {{1, 0}, {1, 1}},              // VertStretchRight
    {{0.5f, 0}, {0.5f, 1}},        // VertStretchCenter
    {{0, 1}, {1, 1}},              // HorStretchTop
    {{0, 0.5f}, {1, 0.5f}},        // HorStretchMiddle
    {{0, 0}, {1, 0}},              // HorStretchBottom
    {{0, 0}, {1, 1}},              // StretchAll
};

// In PivotPresets order, y growing upwards: MiddleRight is 5 and picks {1, 0.5}.
constexpr Vec2 kPivots[] = {{0, 1},    {0.5f, 1}, {1, 1},    {0, 0.5f}, {0.5f, 0.5f},
                            {1, 0.5f}, {0, 0},    {0.5f, 0}, {1, 0}};

// Null when the preset's number lies outside the table, which a cast from an integer can produce:
// 9 is valid for the 17 anchor entries but not for the 9 pivots. Otherwise the pointer refers to a
// constant table and stays valid.
template <class Table, class Preset>
const auto* entryOf(const Table& table, Preset preset) {
    auto index = static_cast<std::int32_t>(preset);
    bool inside = index >= 0 && index < std::int32_t(std::size(table));
    return inside ? &table[index] : nullptr;
}

}  // namespace

void RectTransformExtentions::SetSizeX(tr::RectTransform& rectTransform, float x) {
    rectTransform.setSize({x, rectTransform.size().y});
}

void RectTransformExtentions::SetSizeY(tr::RectTransform& rectTransform, float y) {
    rectTransform.setSize({rectTransform.size().x, y});
}

void RectTransformExtentions::SetAnchor(tr::RectTransform& source, AnchorPresets allign, int offsetX,
                                        int offsetY) {
    source.setAnchoredPosition({float(offsetX), float(offsetY)});
    // Returning here keeps the placeholder slot from being applied as real anchors; the position
    // has already been set.
    if (allign == AnchorPresets::BottomStretch) return;
    if (const Anchors* anchors = entryOf(kAnchors, allign)) source.setAnchors(anchors->min, anchors->max);
}

void RectTransformExtentions::SetPivot(tr::RectTransform& source, PivotPresets preset) {
    if (const Vec2* pivot = entryOf(kPivots, preset)) source.setPivot(*pivot);
}

}  // namespace InHouseSDK
