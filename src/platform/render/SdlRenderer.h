#pragma once
// The SDL2 renderer: either a resizable, high-DPI window with an accelerated, vsynced renderer, or a
// headless off-screen surface drawn in software that needs no display at all.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/RendererBase.h"

namespace tr {

class SdlRenderer final : public RendererBase {
  public:
    // nullptr (with a logged error) when there is no display or the window cannot be made.
    // Pictures and shipped fonts are found under `assetsDir`.
    static std::unique_ptr<SdlRenderer> createWindow(
        const std::string& title, int w, int h, const std::string& assetsDir = FontCache::defaultAssetsDir());
    // nullptr (logged) only for a bad size or when out of memory.
    static std::unique_ptr<SdlRenderer> createHeadless(
        int w, int h, const std::string& assetsDir = FontCache::defaultAssetsDir());
    ~SdlRenderer() override;

    bool headless() const;
    // The SDL window id that input events carry; 0 when headless.
    std::uint32_t windowId() const;
    // The window in window coordinates (what mouse and touch events use); with high DPI, size() is
    // larger by the pixel density. Headless: size().
    Size windowSize() const;

    Size size() const override;
    bool resizeHeadless(int w, int h) override;
    // Copies of pictures kept in the colour or at the size they are drawn in, which go once unused
    // for a while (software only; mirrored copies live as long as their picture).
    std::size_t copiesKept() const;

  protected:
    NativeTexture uploadPixels(int w, int h, const std::uint8_t* rgba) override;
    bool replacePixels(NativeTexture texture, int w, int h, const std::uint8_t* rgba) override;
    void destroyNative(NativeTexture texture) override;
    NativeTexture makeTarget(int w, int h) override;
    bool bindTarget(NativeTexture target, Size size) override;
    void clearTarget(Color clear) override;
    bool clearCostsPixels() const override;
    void setScissor(const ClipBox* box) override;
    void drawMesh(const QuadMesh& mesh, NativeTexture texture, bool cornerMask) override;
    void copyOpaque(NativeTexture texture) override;
    void present() override;
    bool readBack(const ClipBox& area, std::uint8_t* rgba) override;

  private:
    void startCaches(const std::string& assetsDir);

    struct Impl;
    std::unique_ptr<Impl> impl_;

  public:
    // Only the factories above can make an Impl.
    explicit SdlRenderer(std::unique_ptr<Impl> impl);
};

inline std::unique_ptr<SdlRenderer> createWindowRenderer(
    const std::string& title, int w, int h, const std::string& assetsDir = FontCache::defaultAssetsDir()) {
    return SdlRenderer::createWindow(title, w, h, assetsDir);
}
inline std::unique_ptr<SdlRenderer> createHeadlessRenderer(
    int w, int h, const std::string& assetsDir = FontCache::defaultAssetsDir()) {
    return SdlRenderer::createHeadless(w, h, assetsDir);
}

}  // namespace tr
