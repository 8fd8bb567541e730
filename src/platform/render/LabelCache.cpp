/*
 * Builds one coloured picture per label and hands it back while the same label keeps being drawn.
 * get() has stampsOf() turn the glyphs into stamps in scratch_, looks their hash up in entries_,
 * and on a miss makes room, blends the glyphs in paint() and stores the texture. scratch_ carries
 * the label from stampsOf() through paint() into the stored entry, so nothing may refill it in
 * between. Textures come from make_ and go back through release_, while texels_ follows what
 * entries_ holds.
 */
#include "platform/render/LabelCache.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/render/FontCache.h"

namespace tr {
namespace {

// The clamp keeps a channel outside 0 to 1 from wrapping in the byte; 0.5 gives 127.5, rounded to
// 128.
std::uint8_t toByte(float channel) {
    return std::uint8_t(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

std::uint32_t packed(Color c) {
    return std::uint32_t(toByte(c.r)) << 24 | std::uint32_t(toByte(c.g)) << 16 |
           std::uint32_t(toByte(c.b)) << 8 | toByte(c.a);
}

void mix(std::size_t& h, std::size_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

}  // namespace

LabelCache::LabelCache(FontCache& fonts, MakeTexture make, ReleaseTexture release, Limits limits)
    : fonts_(fonts), make_(std::move(make)), release_(std::move(release)), limits_(limits) {}

LabelCache::~LabelCache() {
    // The cache owns its textures, so release_ must still be callable when the cache is destroyed.
    for (auto& [hash, entry] : entries_)
        release_(entry.texture);
}

bool LabelCache::stampsOf(const std::vector<LabelGlyph>& glyphs, int& x0, int& y0, int& x1, int& y1) {
    scratch_.clear();
    x0 = y0 = INT_MAX;
    x1 = y1 = INT_MIN;
    for (const LabelGlyph& g : glyphs) {
        const Glyph* glyph = fonts_.glyph(g.font, g.codepoint);
        if (!glyph || glyph->coverage.empty() || !(g.color.a > 0)) continue;
        // Where drawing the glyph on its own puts it: the pen on a whole pixel, then its ink box.
        int x = int(std::lround(std::round(g.pen.x) + glyph->bitmap.x));
        int y = int(std::lround(std::round(g.pen.y) + glyph->bitmap.y));
        int w = int(glyph->bitmap.w), h = int(glyph->bitmap.h);
        x0 = std::min(x0, x), y0 = std::min(y0, y);
        x1 = std::max(x1, x + w), y1 = std::max(y1, y + h);
        scratch_.push_back(Stamp{g.font, g.codepoint, x, y, packed(g.color)});
    }
    if (scratch_.empty()) return false;
    // Places become relative to the box, so a label that only moves by whole pixels keeps its
    // stamps: a left edge at 100 or at 140 is stored as 0 both times.
    for (Stamp& s : scratch_)
        s.x -= x0, s.y -= y0;
    return true;
}

LabelCache::Placed LabelCache::get(const std::vector<LabelGlyph>& glyphs, std::uint64_t frame) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!stampsOf(glyphs, x0, y0, x1, y1)) return {};
    Rect box{float(x0), float(y0), float(x1 - x0), float(y1 - y0)};
    std::size_t hash = scratch_.size();
    for (const Stamp& s : scratch_) {
        mix(hash, s.font.value);
        mix(hash, s.codepoint);
        mix(hash, std::size_t(std::uint32_t(s.x)) << 32 | std::uint32_t(s.y));
        mix(hash, s.rgba);
    }
    auto it = entries_.find(hash);
    // The hash only finds the candidate; comparing the stamps keeps two labels that share a hash
    // from showing each other's picture.
    if (it != entries_.end() && it->second.stamps == scratch_) {
        it->second.lastFrame = frame;
        return {it->second.texture, box};
    }
    if (it != entries_.end()) drop(it);  // another label with the same hash: the newer one stays
    int w = x1 - x0, h = y1 - y0;
    makeRoom(std::size_t(w) * std::size_t(h), frame);
    TextureId texture = paint(w, h);
    // A failed texture is not stored, so the next get() for this label tries again.
    if (!texture.valid()) return {};
    entries_.emplace(hash, Entry{scratch_, texture, w, h, frame});
    texels_ += std::size_t(w) * std::size_t(h);
    ++made_;
    return {texture, box};
}

TextureId LabelCache::paint(int w, int h) {
    // Each glyph over what lies under it, as blending it into the frame would do; the colour is
    // kept straight (not premultiplied), which is what drawing the picture expects.
    pixels_.assign(std::size_t(w) * std::size_t(h) * 4, 0);
    for (const Stamp& s : scratch_) {
        const Glyph* glyph = fonts_.glyph(s.font, s.codepoint);
        int gw = int(glyph->bitmap.w), gh = int(glyph->bitmap.h);
        float r = float(s.rgba >> 24), g = float(s.rgba >> 16 & 255), b = float(s.rgba >> 8 & 255);
        int alpha = int(s.rgba & 255);
        for (int y = 0; y < gh; ++y) {
            for (int x = 0; x < gw; ++x) {
                int cover = glyph->coverage[std::size_t(y) * std::size_t(gw) + std::size_t(x)] * alpha / 255;
                if (cover == 0) continue;
                std::uint8_t* p = &pixels_[(std::size_t(s.y + y) * std::size_t(w) + std::size_t(s.x + x)) * 4];
                if (p[3] == 0) {
                    p[0] = std::uint8_t(r), p[1] = std::uint8_t(g), p[2] = std::uint8_t(b);
                    p[3] = std::uint8_t(cover);
                    continue;
                }
                // out stays above 0 because cover is, so the divisions below are defined. Coverage
                // 128 over an alpha of 128 gives sa 0.502, da 0.25 and a stored alpha of 192.
                float sa = float(cover) / 255, da = float(p[3]) / 255 * (1 - sa), out = sa + da;
                p[0] = std::uint8_t(std::lround((r * sa + float(p[0]) * da) / out));
                p[1] = std::uint8_t(std::lround((g * sa + float(p[1]) * da) / out));
                p[2] = std::uint8_t(std::lround((b * sa + float(p[2]) * da) / out));
                p[3] = std::uint8_t(std::lround(out * 255));
            }
        }
    }
    return make_(w, h, pixels_);
}

void LabelCache::makeRoom(std::size_t texels, std::uint64_t frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // drop() erases the entry and with it the iterator, so the next one is taken first.
        auto next = std::next(it);
        // With idleFrames at 120, a picture last drawn in frame 10 survives frame 130 and can go
        // from frame 131.
        if (it->second.lastFrame + limits_.idleFrames < frame) drop(it);
        it = next;
    }
    // The + 1 counts the picture about to be added: at a limit of 256, holding 256 already costs
    // one.
    while (!entries_.empty() &&
           (entries_.size() + 1 > limits_.entries || texels_ + texels > limits_.texels)) {
        auto oldest = std::min_element(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
            return a.second.lastFrame < b.second.lastFrame;
        });
        // What this frame draws stays until it is drawn, over the limits if it must.
        if (oldest->second.lastFrame >= frame) return;
        drop(oldest);
    }
}

void LabelCache::drop(std::unordered_map<std::size_t, Entry>::iterator it) {
    // Size and texture are read from the entry, so erasing it comes last.
    texels_ -= std::size_t(it->second.w) * std::size_t(it->second.h);
    release_(it->second.texture);
    entries_.erase(it);
}

}  // namespace tr
