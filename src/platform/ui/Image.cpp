/*
 * Draws a rectangle as run-time pixels if set, else a sprite loaded by path, else a plain colour.
 * draw() asks texture() for an id, which loads or uploads when needed, then gives drawnRect() the
 * texture's size and turns the resulting rectangle into a quad in screen pixels. Each texture id
 * is kept with the renderer that issued it, and drawing with another renderer fetches a new one.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"

namespace tr {

// The copy shares the picture's pixels but not the texture ids, so it obtains its own when first
// drawn.
Component* Image::cloneOnto(GameObject& target) const {
    Image& copy = target.addComponent<Image>();
    copyGraphicTo(copy);
    copy.sprite_ = sprite_;
    copy.picture_ = picture_;
    copy.cornerRadius_ = cornerRadius_;
    copy.type_ = type_;
    copy.fillMethod_ = fillMethod_;
    copy.fillOrigin_ = fillOrigin_;
    copy.fillAmount_ = fillAmount_;
    copy.preserveAspect_ = preserveAspect_;
    return &copy;
}

void Image::setSprite(const std::string& path) {
    if (path == sprite_) return;
    sprite_ = path;
    // Makes the next draw that uses the sprite load the new path.
    textureOwner_ = nullptr;
}

void Image::setFillAmount(float amount) {
    fillAmount_ = amount >= 0 ? std::min(amount, 1.0f) : 0.0f;
}

void Image::setPicture(std::shared_ptr<const Picture> picture) {
    // A null or invalid picture frees the texture now, not at the next draw.
    if (!picture || !picture->valid()) {
        if (picture) picture.reset();
        releasePicture();
    }
    if (picture != picture_) pictureSerial_ = 0;  // other pixels: upload whatever their serial
    picture_ = std::move(picture);
}

void Image::releasePicture() {
    // The renderer may have gone before this image (the engine ends first in some hosts): only
    // a renderer still in use by the engine is asked to free the texture.
    if (pictureOwner_ && pictureTexture_.valid() && Engine::currentOrNull() &&
        Engine::currentOrNull()->renderer() == pictureOwner_)
        pictureOwner_->releaseTexture(pictureTexture_);
    pictureOwner_ = nullptr;
    pictureTexture_ = TextureId::none();
    pictureSerial_ = 0;
}

void Image::onDestroy() {
    releasePicture();
    picture_.reset();
    Component::onDestroy();
}

// Tries the cheapest way first: the same serial reuses the texture, the same size overwrites its
// pixels, and anything else frees it and creates a new one. An id from another renderer is
// forgotten without being released. Needs picture_ to be set.
TextureId Image::pictureTexture(Renderer& renderer) {
    if (pictureOwner_ != &renderer) {
        pictureOwner_ = nullptr;
        pictureTexture_ = TextureId::none();
        pictureSerial_ = 0;
    }
    if (pictureTexture_.valid() && pictureSerial_ == picture_->serial) return pictureTexture_;
    if (pictureTexture_.valid() && pictureSize_.w == picture_->w && pictureSize_.h == picture_->h &&
        renderer.updateTexture(pictureTexture_, picture_->w, picture_->h, picture_->rgba)) {
        pictureSerial_ = picture_->serial;
        return pictureTexture_;
    }
    releasePicture();
    pictureTexture_ = renderer.createTexture(picture_->w, picture_->h, picture_->rgba);
    pictureOwner_ = &renderer;
    pictureSize_ = {picture_->w, picture_->h};
    pictureSerial_ = picture_->serial;
    return pictureTexture_;
}

TextureId Image::texture(Renderer& renderer) {
    if (picture_) return pictureTexture(renderer);
    if (sprite_.empty()) return TextureId::none();
    if (textureOwner_ != &renderer) {
        texture_ = renderer.loadTexture(sprite_);
        textureOwner_ = &renderer;
    }
    return texture_;
}

Rect Image::drawnRect(Vec2 textureSize, Rect* uv) const {
    Rect r = rect().localRect();
    Rect tex{0, 0, 1, 1};
    // In a 200 by 100 rectangle a square texture has aspect 1 against 2, so the width shrinks to
    // 100 and x moves in by 50.
    if (preserveAspect_ && textureSize.x > 0 && textureSize.y > 0 && r.w > 0 && r.h > 0) {
        float aspect = textureSize.x / textureSize.y;
        if (r.w / r.h > aspect) {
            float w = r.h * aspect;
            r.x += (r.w - w) / 2;
            r.w = w;
        } else {
            float h = r.w / aspect;
            r.y += (r.h - h) / 2;
            r.h = h;
        }
    }
    if (type_ == Type::Filled) {
        // Rectangle and uv are cut by the same share, so the picture is revealed rather than
        // squeezed. Horizontal from End at 0.25: x moves by 0.75 of the width, uv starts at 0.75,
        // and both widths become a quarter.
        float t = fillAmount_;
        bool fromEnd = fillOrigin_ == FillOrigin::End;
        if (fillMethod_ == FillMethod::Horizontal) {
            if (fromEnd) {
                r.x += r.w * (1 - t);
                tex.x = 1 - t;
            }
            r.w *= t;
            tex.w = t;
        } else {
            // Texture rows run top down, so the bottom of the picture is at the high v.
            if (fromEnd)
                r.y += r.h * (1 - t);
            else
                tex.y = 1 - t;
            r.h *= t;
            tex.h = t;
        }
    }
    if (uv) *uv = tex;
    return r;
}

void Image::draw(const UiDrawContext& context, float groupAlpha) {
    Color color = drawColor(groupAlpha);
    if (color.a <= 0) return;
    TextureId tex = texture(context.renderer);
    if (!tex.isNone() && !tex.valid()) return;  // a missing picture draws nothing (logged on load)
    Vec2 texSize{};
    if (tex.valid()) {
        Size s = context.renderer.textureSize(tex);
        texSize = {float(s.w), float(s.h)};
    }
    Rect uv;
    Rect r = drawnRect(texSize, &uv);
    if (r.w <= 0 || r.h <= 0) return;
    Affine toScreen = localToScreen(context);
    Quad quad;
    // The renderer wants the shape's top left first; local space has y up.
    quad.corners = {toScreen.apply({r.x, r.y + r.h}), toScreen.apply({r.x + r.w, r.y + r.h}),
                    toScreen.apply({r.x + r.w, r.y}), toScreen.apply({r.x, r.y})};
    quad.color = color;
    quad.texture = tex;
    quad.uv = uv;
    // The square root of the determinant is the mean scale: at 2 on both axes it is sqrt(4) = 2,
    // so a radius of 8 becomes 16 pixels.
    quad.cornerRadius =
        cornerRadius_ * std::sqrt(std::fabs(toScreen.a * toScreen.d - toScreen.b * toScreen.c));
    context.renderer.drawQuad(quad);
}

}  // namespace tr
