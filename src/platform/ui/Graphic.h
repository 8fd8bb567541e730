#pragma once
// Base of what the UI draws (Image, Text): a colour, a tint that controls use for their pressed
// look, and whether touches land on it.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/Fadeable.h"
#include "platform/ui/UiDrawContext.h"

namespace tr {

class Graphic : public Component, public Fadeable {
  public:
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }
    // Multiplies the colour when drawn; a control's pressed or disabled look.
    Color tint() const { return tint_; }
    void setTint(Color tint) { tint_ = tint; }

    // The fade drives the colour's alpha.
    float alpha() const override { return color_.a; }
    void setAlpha(float alpha) override;
    Object& fadeTarget() override { return *this; }

    // Whether a point in world space falls inside the node's rectangle, rotated and scaled.
    virtual bool hitTest(Vec2 world) const;
    // `groupAlpha` is the product of the group faders above.
    virtual void draw(const UiDrawContext& context, float groupAlpha) = 0;

  protected:
    explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}
    // Colour, tint and touch flag onto a copy.
    void copyGraphicTo(Graphic& copy) const {
        copy.color_ = color_;
        copy.tint_ = tint_;
        copy.raycastTarget_ = raycastTarget_;
    }
    // Colour times tint, with the group opacity folded in.
    Color drawColor(float groupAlpha) const;
    // The node's own space (canvas units, y up) to the frame's pixels.
    Affine localToScreen(const UiDrawContext& context) const;

  private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
    bool raycastTarget_;
};

}  // namespace tr
