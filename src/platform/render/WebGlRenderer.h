#pragma once
// The page's renderer: WebGL on the page's canvas, sized to the canvas's CSS box times the device
// pixel ratio so text stays sharp on a phone. Every quad goes through one shader (texture times
// vertex colour) and is batched until the texture or the clip changes. The drawing buffer is kept
// after a frame is shown, so screenshots and tests read the last frame.

#include <memory>
#include <string>

#include "platform/render/RendererBase.h"

namespace tr {

class WebGlRenderer final : public RendererBase {
  public:
    // `canvas` is a CSS selector; nullptr (logged) when the page has no WebGL.
    static std::unique_ptr<WebGlRenderer> create(const std::string& canvas);
    ~WebGlRenderer() override;

    // Matches the drawing buffer to the canvas's CSS size and the pixel ratio; true when it changed.
    bool fitCanvas();
    // CSS pixels of the canvas to frame pixels.
    float pixelRatio() const;

    Size size() const override;

  protected:
    NativeTexture uploadPixels(int w, int h, const std::uint8_t* rgba) override;
    bool replacePixels(NativeTexture texture, int w, int h, const std::uint8_t* rgba) override;
    void destroyNative(NativeTexture texture) override;
    NativeTexture makeTarget(int w, int h) override;
    bool bindTarget(NativeTexture target, Size size) override;
    void clearTarget(Color clear) override;
    void setScissor(const ClipBox* box) override;
    void drawMesh(const QuadMesh& mesh, NativeTexture texture, bool cornerMask) override;
    void copyOpaque(NativeTexture texture) override;
    void present() override;
    bool readBack(const ClipBox& area, std::uint8_t* rgba) override;

  private:
    void startCaches();

    struct Impl;
    std::unique_ptr<Impl> impl_;

  public:
    explicit WebGlRenderer(std::unique_ptr<Impl> impl);
};

}  // namespace tr
