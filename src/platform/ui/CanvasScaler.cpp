/*
 * Turns a screen size into pixels per canvas unit under the chosen mode. Setters refuse or limit
 * unusable settings, and the result has a small positive floor because Canvas divides by it.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace tr {
namespace {
constexpr float kMinScale = 1e-4f;
}

void CanvasScaler::setReferenceResolution(Vec2 size) {
    // Negated so that NaN is refused too.
    if (!(size.x > 0 && size.y > 0)) {
        Log::warning("CanvasScaler: reference resolution must be positive; keeping the old one");
        return;
    }
    reference_ = size;
}

void CanvasScaler::setWideReferenceResolution(Vec2 size) {
    if (!(size.x > 0 && size.y > 0)) {
        Log::warning("CanvasScaler: wide reference resolution must be positive; keeping the old one");
        return;
    }
    wideReference_ = size;
}

void CanvasScaler::setMatchWidthOrHeight(float match) {
    match_ = std::clamp(match, 0.0f, 1.0f);
}

void CanvasScaler::setConstantScale(float scale) {
    constantScale_ = scale > kMinScale ? scale : kMinScale;
}

float CanvasScaler::scaleFor(Vec2 screen) const {
    if (!(screen.x > 0 && screen.y > 0)) return 1;
    // A square screen counts as upright and uses the ordinary reference.
    Vec2 reference = wideReference_ && screen.x > screen.y ? *wideReference_ : reference_;
    float sx = screen.x / reference.x, sy = screen.y / reference.y;
    float scale = 1;
    switch (mode_) {
        case ScaleMode::ShrinkToFit:
            // For 1080x1920 on a 1080x2400 screen the ratios are 1 and 1.25; taking 1 leaves 480
            // spare units of height.
            scale = std::min(sx, sy);
            break;
        case ScaleMode::MatchWidthOrHeight:
            // Ratios 2 and 0.5 at match 0.5 average to 0 in logarithms, giving scale 1, where a
            // plain mean would give 1.25.
            scale = std::exp2(lerp(std::log2(sx), std::log2(sy), match_));
            break;
        case ScaleMode::ConstantPixelSize:
            scale = constantScale_;
            break;
    }
    return std::max(scale, kMinScale);
}

void CanvasScaler::copySettingsFrom(const CanvasScaler& other) {
    mode_ = other.mode_;
    reference_ = other.reference_;
    wideReference_ = other.wideReference_;
    match_ = other.match_;
    constantScale_ = other.constantScale_;
}

}  // namespace tr
