#pragma once
// What every backend shares above its drawing calls: the texture table, the clip stack, the corner
// masks, the picture and font caches, and the frame record. A frame is recorded and drawn when it
// ends (or when someone reads or changes what it draws); a frame asked for again to the letter is
// not drawn again, and the part under a backdrop (a popup's dim) is kept dimmed in a picture while
// it stays the same, and copied opaque.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/ClipBox.h"
#include "platform/render/FrameRecord.h"
#include "platform/render/LabelCache.h"
#include "platform/render/QuadMesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureCache.h"

namespace tr {

class RendererBase : public Renderer {
  public:
    ~RendererBase() override;

    void beginFrame(Color clear) final;
    void endFrame() final;
    void drawQuad(const Quad& quad) final;
    void pushClip(const Rect& rect) final;
    void popClip() final;
    TextureId loadTexture(const std::string& path) final;
    TextureId createTexture(int w, int h, const std::vector<std::uint8_t>& rgba) final;
    bool updateTexture(TextureId texture, int w, int h, const std::vector<std::uint8_t>& rgba) final;
    void releaseTexture(TextureId texture) final;
    Size textureSize(TextureId texture) const final;
    TextureId createRenderTarget(int w, int h) final;
    bool setRenderTarget(TextureId target) final;
    FontCache& fonts() final;
    void drawLabel(const std::vector<LabelGlyph>& glyphs, float alpha) final;
    std::vector<std::uint8_t> readPixels() final;
    Color pixelAt(int x, int y) final;

    // How the frames so far were made, for benchmarks and tests.
    struct FrameCounts {
        int drawn = 0;        // drawn from their commands
        int kept = 0;         // the same as the frame before: not drawn at all
        int boardReused = 0;  // drawn over the kept picture of what lies under their backdrop
    };
    const FrameCounts& frameCounts() const { return counts_; }
    // On by default; off, every frame is drawn (what a frame that changes costs, for benchmarks).
    void setKeepUnchangedFrames(bool on) { keepUnchanged_ = on; }
    // On by default; off, labels are drawn glyph by glyph (to compare against).
    void setLabelPictures(bool on) { labelPictures_ = on; }
    // The kept pictures of labels; null before the backend can make textures.
    const LabelCache* labels() const { return labels_.get(); }

  protected:
    // A backend's own handle of a texture (a pointer or a GL name); 0 is none.
    using NativeTexture = std::uintptr_t;

    RendererBase() = default;
    // Called once by the backend when it can make textures.
    void setCaches(std::unique_ptr<TextureCache> textures, std::unique_ptr<FontCache> fonts);
    // Frees every texture and the caches; a backend calls it before it tears itself down.
    void releaseAll();
    // The backend's handle of a live texture, or 0.
    NativeTexture native(TextureId id) const;
    // A file read into a texture: for the picture cache's loader.
    TextureId adoptPicture(NativeTexture texture, Size size);

    // 0 (logged) on failure.
    virtual NativeTexture uploadPixels(int w, int h, const std::uint8_t* rgba) = 0;
    virtual bool replacePixels(NativeTexture texture, int w, int h, const std::uint8_t* rgba) = 0;
    virtual void destroyNative(NativeTexture texture) = 0;
    // A texture that can be drawn into, transparent; 0 (logged) on failure.
    virtual NativeTexture makeTarget(int w, int h) = 0;
    // Drawing goes into `target` (of `size`), or into the frame for 0.
    virtual bool bindTarget(NativeTexture target, Size size) = 0;
    virtual void clearTarget(Color clear) = 0;
    // Clearing costs what painting the pixels does (a software frame): a frame then clears only
    // what no opaque fill drawn later paints over anyway.
    virtual bool clearCostsPixels() const { return false; }
    virtual void setScissor(const ClipBox* box) = 0;
    // `texture` 0 is a plain colour; `cornerMask`: the mesh samples a white corner mask.
    virtual void drawMesh(const QuadMesh& mesh, NativeTexture texture, bool cornerMask) = 0;
    // `texture` over the whole frame, replacing what is there.
    virtual void copyOpaque(NativeTexture texture) = 0;
    virtual void present() = 0;
    // The frame's pixels in `area` (inside the frame) as RGBA rows top to bottom.
    virtual bool readBack(const ClipBox& area, std::uint8_t* rgba) = 0;

  private:
    struct Slot {
        NativeTexture texture = 0;
        Size size;
        bool owned = false;  // made by createTexture or createRenderTarget: may be updated and released
    };

    const Slot* slot(TextureId id) const;
    TextureId adopt(NativeTexture texture, Size size, bool owned);
    NativeTexture cornerMask(int radius);
    void drawNow(const Quad& quad);
    void pushNow(const Rect& rect);
    void popNow();
    bool clippedAway() const { return !clips_.empty() && clips_.back().empty(); }
    // Draws what is recorded and not drawn yet; from then on the frame draws as it is asked.
    void flush(bool wholeFrame);
    // Draws the frame's commands before `to` from a clear (into whatever is bound).
    void drawFromClear(std::size_t to);
    // Clears (to an opaque colour) what the opaque plain fills among commands [from, to) leave.
    void clearUncovered(std::size_t from, std::size_t to, Color clear);
    // `clear`: the pixels were all of that colour at `from`.
    void replay(std::size_t from, std::size_t to, const Color* clear);
    // Marks the pixels `quad` draws on; false when drawing it would change none of them.
    bool touch(const Quad& quad, Color clear);
    bool drawOverKeptBoard(std::size_t backdrop);
    // A texture's pixels change or go: what was kept with them is no longer what they show.
    void textureChanging(TextureId texture);
    bool readFrame(const ClipBox& area, std::uint8_t* rgba);

    std::vector<Slot> textures_;  // TextureId value - 1
    std::vector<ClipBox> clips_;
    std::vector<ClipBox> touched_;  // what the frame drew on so far, while replaying from a clear
    std::vector<ClipBox> covered_;  // what opaque fills paint over, while clearing
    std::vector<int> edges_;
    std::unordered_map<int, TextureId> cornerMasks_;
    QuadMesh mesh_;
    std::unique_ptr<TextureCache> textureCache_;
    std::unique_ptr<FontCache> fontCache_;
    std::unique_ptr<LabelCache> labels_;
    bool labelPictures_ = true;
    std::uint64_t frameSerial_ = 0;
    bool reportedClipUnderflow_ = false;

    FrameRecord frame_;        // the frame being made
    FrameRecord shown_;        // the last frame finished
    FrameRecord boardRecord_;  // what the kept board was drawn from
    bool keepUnchanged_ = true;
    bool recording_ = false;  // frame_ is not drawn yet
    bool inFrame_ = false;
    bool shownIntact_ = false;  // the frame's pixels are still those shown_ drew
    bool frameIntact_ = true;   // nothing but frame_ drew into this frame
    NativeTexture board_ = 0;
    Size boardSize_;
    bool boardIntact_ = false;
    int framesWithoutBackdrop_ = 0;
    NativeTexture userTarget_ = 0;
    Size userTargetSize_;
    FrameCounts counts_;
};

}  // namespace tr
