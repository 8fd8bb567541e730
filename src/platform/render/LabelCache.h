#pragma once
// Upright labels at their fonts' own size as ready-coloured pictures, keyed by what they show: each
// glyph, its whole-pixel place in the label and its colour. A label drawn again as it was costs one
// picture instead of a tinted picture per glyph; one that changes is made anew in that frame. The
// cache is bounded in entries and texels, lets pictures not drawn for a while go, and never lets go
// of a picture the frame is drawing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/FontId.h"
#include "platform/render/LabelGlyph.h"
#include "platform/render/TextureId.h"

namespace tr {

class FontCache;

class LabelCache {
  public:
    using MakeTexture = std::function<TextureId(int w, int h, const std::vector<std::uint8_t>& rgba)>;
    using ReleaseTexture = std::function<void(TextureId)>;

    struct Limits {
        std::size_t entries = 256;
        std::size_t texels = 1'000'000;  // about 4 MB of pictures
        // A picture no frame has drawn for this long goes when another is made (counts that moved on).
        std::uint64_t idleFrames = 120;
    };

    LabelCache(FontCache& fonts, MakeTexture make, ReleaseTexture release, Limits limits);
    LabelCache(FontCache& fonts, MakeTexture make, ReleaseTexture release)
        : LabelCache(fonts, std::move(make), std::move(release), Limits{}) {}
    ~LabelCache();
    LabelCache(const LabelCache&) = delete;
    LabelCache& operator=(const LabelCache&) = delete;

    // The picture of `glyphs` (pens in frame pixels) and where it goes in the frame; an invalid
    // texture when nothing of them is inked. `frame` counts the frames drawn: what a frame uses stays.
    struct Placed {
        TextureId texture = TextureId::none();
        Rect box;
    };
    Placed get(const std::vector<LabelGlyph>& glyphs, std::uint64_t frame);

    std::size_t size() const { return entries_.size(); }
    std::size_t texels() const { return texels_; }
    // Pictures made so far (a label shown again is not made again).
    std::size_t made() const { return made_; }

  private:
    // One glyph as the key holds it: its place from the label's top left and its colour in bytes.
    struct Stamp {
        FontId font;
        char32_t codepoint = 0;
        int x = 0, y = 0;
        std::uint32_t rgba = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        std::vector<Stamp> stamps;
        TextureId texture;
        int w = 0, h = 0;
        std::uint64_t lastFrame = 0;
    };

    // Fills scratch_ and the label's box in frame pixels; false when nothing is inked.
    bool stampsOf(const std::vector<LabelGlyph>& glyphs, int& x0, int& y0, int& x1, int& y1);
    TextureId paint(int w, int h);
    void makeRoom(std::size_t texels, std::uint64_t frame);
    void drop(std::unordered_map<std::size_t, Entry>::iterator it);

    FontCache& fonts_;
    MakeTexture make_;
    ReleaseTexture release_;
    Limits limits_;
    std::unordered_map<std::size_t, Entry> entries_;  // by the hash of the stamps
    std::vector<Stamp> scratch_;
    std::vector<std::uint8_t> pixels_;
    std::size_t texels_ = 0;
    std::size_t made_ = 0;
};

}  // namespace tr
