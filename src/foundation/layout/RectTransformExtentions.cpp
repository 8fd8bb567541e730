#include "foundation/layout/RectTransformExtentions.h"

#include <optional>
#include <utility>

#include "platform/ui/RectTransform.h"

namespace InHouseSDK {
namespace {

using tr::Vec2;

std::optional<std::pair<Vec2, Vec2>> anchorsOf(AnchorPresets preset) {
    switch (preset) {
        case AnchorPresets::TopLeft: return {{{0, 1}, {0, 1}}};
        case AnchorPresets::TopCenter: return {{{0.5f, 1}, {0.5f, 1}}};
        case AnchorPresets::TopRight: return {{{1, 1}, {1, 1}}};
        case AnchorPresets::MiddleLeft: return {{{0, 0.5f}, {0, 0.5f}}};
        case AnchorPresets::MiddleCenter: return {{{0.5f, 0.5f}, {0.5f, 0.5f}}};
        case AnchorPresets::MiddleRight: return {{{1, 0.5f}, {1, 0.5f}}};
        case AnchorPresets::BottomLeft: return {{{0, 0}, {0, 0}}};
        case AnchorPresets::BottonCenter: return {{{0.5f, 0}, {0.5f, 0}}};
        case AnchorPresets::BottomRight: return {{{1, 0}, {1, 0}}};
        case AnchorPresets::BottomStretch: return std::nullopt;
        case AnchorPresets::VertStretchLeft: return {{{0, 0}, {0, 1}}};
        case AnchorPresets::VertStretchRight: return {{{1, 0}, {1, 1}}};
        case AnchorPresets::VertStretchCenter: return {{{0.5f, 0}, {0.5f, 1}}};
        case AnchorPresets::HorStretchTop: return {{{0, 1}, {1, 1}}};
        case AnchorPresets::HorStretchMiddle: return {{{0, 0.5f}, {1, 0.5f}}};
        case AnchorPresets::HorStretchBottom: return {{{0, 0}, {1, 0}}};
        case AnchorPresets::StretchAll: return {{{0, 0}, {1, 1}}};
    }
    return std::nullopt;
}

std::optional<Vec2> pivotOf(PivotPresets preset) {
    switch (preset) {
        case PivotPresets::TopLeft: return Vec2{0, 1};
        case PivotPresets::TopCenter: return Vec2{0.5f, 1};
        case PivotPresets::TopRight: return Vec2{1, 1};
        case PivotPresets::MiddleLeft: return Vec2{0, 0.5f};
        case PivotPresets::MiddleCenter: return Vec2{0.5f, 0.5f};
        case PivotPresets::MiddleRight: return Vec2{1, 0.5f};
        case PivotPresets::BottomLeft: return Vec2{0, 0};
        case PivotPresets::BottomCenter: return Vec2{0.5f, 0};
        case PivotPresets::BottomRight: return Vec2{1, 0};
    }
    return std::nullopt;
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
    if (auto anchors = anchorsOf(allign)) source.setAnchors(anchors->first, anchors->second);
}

void RectTransformExtentions::SetPivot(tr::RectTransform& source, PivotPresets preset) {
    if (auto pivot = pivotOf(preset)) source.setPivot(*pivot);
}

}  // namespace InHouseSDK
