#pragma once
// A coloured rectangle, optionally showing a picture by path, with rounded corners, and optionally
// filled only in part (a bar that grows horizontally or vertically from one end).

#include <memory>
#include <string>

#include "platform/render/Picture.h"
#include "platform/render/Size.h"
#include "platform/render/TextureId.h"
#include "platform/ui/Graphic.h"

namespace tr {

class Renderer;

class Image : public Graphic {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical };
    // Where a filled bar grows from: left or bottom (Start), right or top (End).
    enum class FillOrigin { Start, End };

    Image() : Graphic(true) {}

    // An assets path ("Sprites/Icon"); empty draws the plain colour. Set by reference: a sprite
    // swapped back and forth (an animation) reuses the name's storage.
    const std::string& sprite() const { return sprite_; }
    void setSprite(const std::string& path);
    // Pixels made at run time, drawn instead of the sprite while set; a new serial uploads them
    // again. Null goes back to the sprite.
    const std::shared_ptr<const Picture>& picture() const { return picture_; }
    void setPicture(std::shared_ptr<const Picture> picture);
    // Canvas units along the edges.
    float cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(float radius) { cornerRadius_ = radius > 0 ? radius : 0; }
    Type type() const { return type_; }
    void setType(Type type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method) { fillMethod_ = method; }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);
    // Fit the picture inside the rectangle without stretching it.
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on) { preserveAspect_ = on; }

    // The part of the rectangle that is drawn (local space, y up); its picture part in `uv` (v down).
    Rect drawnRect(Vec2 textureSize, Rect* uv = nullptr) const;

    void draw(const UiDrawContext& context, float groupAlpha) override;
    Component* cloneOnto(GameObject& target) const override;

  protected:
    void onDestroy() override;

  private:
    TextureId texture(Renderer& renderer);
    TextureId pictureTexture(Renderer& renderer);
    void releasePicture();

    std::string sprite_;
    float cornerRadius_ = 0;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    FillOrigin fillOrigin_ = FillOrigin::Start;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;

    Renderer* textureOwner_ = nullptr;  // the renderer `texture_` was loaded by
    TextureId texture_;
    std::shared_ptr<const Picture> picture_;
    Renderer* pictureOwner_ = nullptr;  // the renderer that holds `pictureTexture_`
    TextureId pictureTexture_;
    Size pictureSize_;
    std::uint64_t pictureSerial_ = 0;
};

}  // namespace tr
