#pragma once
// What the UI toolkit draws through: quads, clips, textures and text, in screen pixels (origin top
// left, y down), plus reading the frame back for screenshots and tests. Backends live beside it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/FontCache.h"
#include "platform/render/FontId.h"
#include "platform/render/LabelGlyph.h"
#include "platform/render/Quad.h"
#include "platform/render/Size.h"
#include "platform/render/TextureId.h"

namespace tr {

class Renderer {
  public:
    virtual ~Renderer() = default;

    // The frame in pixels (in a window: its drawable size, which changes when it is resized).
    virtual Size size() const = 0;
    // A headless frame takes a new size, as a window's does when the window is resized; textures
    // and fonts stay. False, with nothing changed, for a frame that follows a window or a page, and
    // (logged) for a size the frame cannot have.
    virtual bool resizeHeadless(int /*w*/, int /*h*/) { return false; }

    // Clears to `clear` and resets the clip stack.
    virtual void beginFrame(Color clear) = 0;
    // Shows the frame (in a window); headless, the frame stays readable until the next beginFrame.
    virtual void endFrame() = 0;

    // Alpha-blended; a quad whose texture is TextureId::missing() (or any dead id) draws nothing.
    virtual void drawQuad(const Quad& quad) = 0;

    // Axis-aligned scissor in pixels, intersected with the clip already in force.
    virtual void pushClip(const Rect& rect) = 0;
    virtual void popClip() = 0;

    // Cached by path (see TextureCache); a failure logs once and returns TextureId::missing().
    virtual TextureId loadTexture(const std::string& path) = 0;
    // A texture from w * h * 4 RGBA bytes (rows top to bottom); TextureId::missing() on failure.
    virtual TextureId createTexture(int w, int h, const std::vector<std::uint8_t>& rgba) = 0;
    // New pixels for a texture of the same size made by createTexture (video frames); false, and
    // the texture unchanged, for another size or a dead id.
    virtual bool updateTexture(TextureId texture, int w, int h, const std::vector<std::uint8_t>& rgba) = 0;
    // Frees a texture made by createTexture; its id stays dead. Ids from loadTexture are left alone.
    virtual void releaseTexture(TextureId texture) = 0;
    // {0, 0} for none or a dead id.
    virtual Size textureSize(TextureId texture) const = 0;

    // A transparent texture of w x h that drawing can go into, drawn like any other and freed with
    // releaseTexture; TextureId::missing() (logged) on failure.
    virtual TextureId createRenderTarget(int w, int h) = 0;
    // What follows draws into `target` (its own pixels, origin top left) until the next call;
    // TextureId::none() is the frame again. false, and drawing unchanged, for a texture not made by
    // createRenderTarget. beginFrame returns to the frame.
    virtual bool setRenderTarget(TextureId target) = 0;

    // The renderer's fonts; their glyph textures belong to this renderer.
    virtual FontCache& fonts() = 0;

    // The current frame as RGBA bytes, size().w * size().h * 4, rows top to bottom. In a window, read
    // between beginFrame and endFrame: after the frame is shown its pixels are gone.
    virtual std::vector<std::uint8_t> readPixels() = 0;
    // One pixel of the current frame; transparent black outside the frame.
    virtual Color pixelAt(int x, int y) = 0;

    // Text, drawn from the glyph cache with drawQuad. The local text space has its origin at the
    // pen's start on the top of the line box (the baseline is at y = ascent), x right, y down, one
    // unit per pixel at the font's size; `toScreen` places it (translation, rotation, scale).
    TextMetrics measureText(FontId font, std::string_view utf8) { return fonts().measure(font, utf8); }
    // The glyph with the pen at the local origin.
    void drawGlyph(FontId font, char32_t codepoint, const Affine& toScreen, Color color);
    // One line of UTF-8 (control characters take no space), kerned; returns the advance drawn.
    float drawText(FontId font, std::string_view utf8, const Affine& toScreen, Color color);
    // Upright glyphs at their fonts' own size, each with its pen in frame pixels, faded by `alpha`:
    // a label. A backend may draw it as one picture of what it shows; by default glyph by glyph.
    virtual void drawLabel(const std::vector<LabelGlyph>& glyphs, float alpha);
};

}  // namespace tr
