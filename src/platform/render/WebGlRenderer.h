#pragma once
// The page's renderer: WebGL on the page's canvas, sized to the canvas's CSS box times the device
// pixel ratio so text stays sharp on a phone. Every quad goes through one shader (texture times
// vertex colour) and is batched until the texture or the clip changes. The drawing buffer is kept
// after a frame is shown, so screenshots and tests read the last frame.

#include <memory>
#include <string>

#include "platform/render/Renderer.h"

namespace tr {

class WebGlRenderer final : public Renderer {
  public:
    // `canvas` is a CSS selector; nullptr (logged) when the page has no WebGL.
    static std::unique_ptr<WebGlRenderer> create(const std::string& canvas);
    ~WebGlRenderer() override;

    // Matches the drawing buffer to the canvas's CSS size and the pixel ratio; true when it changed.
    bool fitCanvas();
    // CSS pixels of the canvas to frame pixels.
    float pixelRatio() const;

    Size size() const override;
    void beginFrame(Color clear) override;
    void endFrame() override;
    void drawQuad(const Quad& quad) override;
    void pushClip(const Rect& rect) override;
    void popClip() override;
    TextureId loadTexture(const std::string& path) override;
    TextureId createTexture(int w, int h, const std::vector<std::uint8_t>& rgba) override;
    bool updateTexture(TextureId texture, int w, int h, const std::vector<std::uint8_t>& rgba) override;
    void releaseTexture(TextureId texture) override;
    Size textureSize(TextureId texture) const override;
    FontCache& fonts() override;
    std::vector<std::uint8_t> readPixels() override;
    Color pixelAt(int x, int y) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;

  public:
    explicit WebGlRenderer(std::unique_ptr<Impl> impl);
};

}  // namespace tr
