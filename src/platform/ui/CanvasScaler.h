#pragma once
// How many screen pixels one canvas unit is worth, so a layout made for the reference resolution
// looks the same on any screen. Sits on the node of a Canvas.

#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace tr {

class CanvasScaler : public Component {
  public:
    enum class ScaleMode {
        // The reference rectangle shrinks (or grows) until it just fits the screen, so nothing laid
        // out for it is ever cut off; extra room appears along one axis on other aspect ratios.
        ShrinkToFit,
        // Blends the width and height ratios logarithmically: 0 follows the width, 1 the height.
        MatchWidthOrHeight,
        // One canvas unit is `constantScale` pixels.
        ConstantPixelSize,
    };

    ScaleMode scaleMode() const { return mode_; }
    void setScaleMode(ScaleMode mode) { mode_ = mode; }
    Vec2 referenceResolution() const { return reference_; }
    void setReferenceResolution(Vec2 size);
    // On a screen wider than it is tall, the rectangle a landscape layout was made for, so its
    // text keeps the size it has on the same screen held upright; none: the one reference.
    std::optional<Vec2> wideReferenceResolution() const { return wideReference_; }
    void setWideReferenceResolution(Vec2 size);
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float match);
    float constantScale() const { return constantScale_; }
    void setConstantScale(float scale);

    // Pixels per canvas unit on a screen of `screen` pixels.
    float scaleFor(Vec2 screen) const;
    void copySettingsFrom(const CanvasScaler& other);

  private:
    ScaleMode mode_ = ScaleMode::ShrinkToFit;
    Vec2 reference_{1080, 1920};
    std::optional<Vec2> wideReference_;
    float match_ = 0.5f;
    float constantScale_ = 1;
};

}  // namespace tr
