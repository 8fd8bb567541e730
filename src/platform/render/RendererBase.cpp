/*
 * Records a frame's quads and clips and draws them as late as possible, so that an unchanged frame
 * need not be drawn. The recorded part is drawn by flush, which endFrame, a read-back, a switch to
 * a render target or a change to a recorded texture sets off; after it, commands are both recorded
 * and drawn at once. Drawing starts from the kept board or from a clear, then replay sends the
 * commands on through drawNow, pushNow and popNow to the backend. The intact flags say whether
 * kept pixels still match their records. setCaches must run before pictures or fonts are asked
 * for.
 */
#include "platform/render/RendererBase.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace tr {
namespace {

// Corner masks are made per whole-pixel radius up to this; larger corners scale the largest one.
constexpr int kMaxMaskRadius = 256;
// The kept board is a frame-sized texture: it goes after this many frames without a backdrop.
constexpr int kBoardIdleFrames = 120;
// A new quad is checked against the list of touched boxes, so this bounds the work per quad.
constexpr std::size_t kMaxTouched = 32;
// Opaque fills smaller than this across are not worth clearing around; past this many, the rest
// are cleared under.
constexpr int kMinCovered = 32;
constexpr std::size_t kMaxCovered = 16;

}  // namespace

RendererBase::~RendererBase() = default;

void RendererBase::setCaches(std::unique_ptr<TextureCache> textures, std::unique_ptr<FontCache> fonts) {
    textureCache_ = std::move(textures);
    fontCache_ = std::move(fonts);
    // Label pictures go through the same texture table as others. Releasing one therefore passes
    // textureChanging, which first draws any recorded quad that still shows it.
    labels_ = std::make_unique<LabelCache>(
        *fontCache_, [this](int w, int h, const std::vector<std::uint8_t>& rgba) { return createTexture(w, h, rgba); },
        [this](TextureId texture) { releaseTexture(texture); });
}

void RendererBase::releaseAll() {
    // Caches first: they only hold ids, but the fonts keep a callback into the backend.
    labels_.reset();
    // The label cache was built on *fontCache_, so it has to be gone before the fonts are.
    fontCache_.reset();
    textureCache_.reset();
    for (Slot& s : textures_)
        if (s.texture) destroyNative(s.texture);
    textures_.clear();
    // The board never enters the texture table, so the loop above does not reach it.
    if (board_) destroyNative(board_);
    board_ = 0;
}

const RendererBase::Slot* RendererBase::slot(TextureId id) const {
    if (!id.valid() || id.value > textures_.size()) return nullptr;
    const Slot& s = textures_[id.value - 1];
    return s.texture ? &s : nullptr;
}

RendererBase::NativeTexture RendererBase::native(TextureId id) const {
    const Slot* s = slot(id);
    return s ? s->texture : 0;
}

// An id is the slot's index plus one: the first texture gets 1. Slots are only appended, and a
// released one stays behind empty, so its id is not handed out again while the table lives. A
// native 0 from a failed backend call becomes missing() here, which lets callers pass their result
// in unchecked.
TextureId RendererBase::adopt(NativeTexture texture, Size size, bool owned) {
    if (!texture) return TextureId::missing();
    textures_.push_back(Slot{texture, size, owned});
    return TextureId{std::uint32_t(textures_.size())};
}

// Not owned, so updateTexture, releaseTexture and setRenderTarget refuse the id: a cached picture
// may be in use by others under the same path.
TextureId RendererBase::adoptPicture(NativeTexture texture, Size size) {
    return adopt(texture, size, false);
}

// The id is remembered even when the upload failed. That radius then keeps giving 0 without
// another try, and drawNow falls back to the fan.
RendererBase::NativeTexture RendererBase::cornerMask(int radius) {
    auto it = cornerMasks_.find(radius);
    if (it == cornerMasks_.end())
        it = cornerMasks_.emplace(radius, createTexture(radius, radius, QuadMesh::cornerMask(radius))).first;
    return native(it->second);
}

// Nothing is drawn or cleared yet; the clear colour goes into the record and is used when flush
// runs. A render target left set from before is dropped here, because the frame must be bound
// again.
void RendererBase::beginFrame(Color clear) {
    if (userTarget_) bindTarget(0, size());
    userTarget_ = 0;
    clips_.clear();
    ++frameSerial_;
    frame_.begin(clear, size());
    recording_ = true;
    inFrame_ = true;
    frameIntact_ = true;
}

// Outside a frame this only presents. Inside one, a render target still set is left first so that
// the frame is bound again, and the records swap last because flush compares frame_ with the old
// shown_.
void RendererBase::endFrame() {
    if (!inFrame_) return present();
    if (userTarget_) setRenderTarget(TextureId::none());
    flush(true);
    present();
    inFrame_ = false;
    std::swap(shown_, frame_);
    shownIntact_ = frameIntact_;
}

void RendererBase::flush(bool wholeFrame) {
    if (!recording_) return;
    recording_ = false;
    // Only at the end is the record complete enough to compare. Equal commands are not sufficient
    // either: shownIntact_ must hold, since a texture or the frame's pixels may have changed under
    // the same commands.
    if (wholeFrame && keepUnchanged_ && shownIntact_ && frame_.sameAs(shown_)) {
        ++counts_.kept;
        return;
    }
    ++counts_.drawn;
    shownIntact_ = false;  // from here the frame holds something else
    int backdrop = frame_.lastBackdrop();
    if (backdrop >= 0 && drawOverKeptBoard(std::size_t(backdrop))) {
        // The board already holds everything through the backdrop, so replay starts one after it.
        // The pixels are no longer one colour there, hence no clear colour, which turns the touch
        // test off.
        replay(std::size_t(backdrop) + 1, frame_.commands().size(), nullptr);
    } else {
        bindTarget(0, frame_.size());
        drawFromClear(frame_.commands().size());
    }
    // Kept frames returned above and do not count. After 120 drawn frames without a backdrop the
    // 121st frees the board, and the next backdrop makes a new one.
    if (backdrop < 0 && ++framesWithoutBackdrop_ > kBoardIdleFrames && board_) {
        destroyNative(board_);
        board_ = 0;
        boardIntact_ = false;
    }
}

void RendererBase::drawFromClear(std::size_t to) {
    // What lies under the last opaque fill of the whole frame never shows: that fill is the clear.
    int cover = frame_.lastCover();
    std::size_t from = 0;
    Color clear = frame_.clearColor();
    // With a cover at command 4, its colour becomes the clear and replay starts at 5. A cover at
    // or past `to` is ignored: while the board is drawn, it lies beyond the part wanted.
    if (cover >= 0 && std::size_t(cover) < to) {
        from = std::size_t(cover) + 1;
        clear = frame_.commands()[std::size_t(cover)].quad.color;
    }
    setScissor(nullptr);
    // Only an opaque clear can be painted as quads; a translucent one would blend with the old
    // pixels instead of replacing them.
    if (clearCostsPixels() && clear.a >= 1)
        clearUncovered(from, to, clear);
    else
        clearTarget(clear);
    replay(from, to, &clear);
}

void RendererBase::clearUncovered(std::size_t from, std::size_t to, Color clear) {
    // Under an opaque fill nothing drawn before it shows, the clear included; a rounded fill
    // covers the band between its corners.
    Size size = frame_.size();
    covered_.clear();
    int depth = 0;
    const auto& commands = frame_.commands();
    for (std::size_t i = from; i < to; ++i) {
        const DrawCommand& c = commands[i];
        if (c.kind != DrawCommand::Kind::Quad) {
            depth += c.kind == DrawCommand::Kind::PushClip ? 1 : -1;
            continue;
        }
        // Only an unclipped, untextured, opaque fill is sure to hide the clear. A clip could cut
        // it short, and a texture or alpha could let the clear show through.
        const Quad& q = c.quad;
        // A fill in the clear's own colour may be left out when drawn (see touch): it covers nothing.
        if (depth > 0 || !q.texture.isNone() || q.color.a < 1 || q.color == clear) continue;
        float x0 = q.corners[0].x, x1 = x0, y0 = q.corners[0].y, y1 = y0;
        for (const Vec2& p : q.corners)
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        bool upright = std::all_of(q.corners.begin(), q.corners.end(), [&](const Vec2& p) {
            return (p.x == x0 || p.x == x1) && (p.y == y0 || p.y == y1);
        });
        // In a tilted quad the bounding box takes in pixels the quad does not paint, and those
        // would be left uncleared.
        if (!upright) continue;
        float r = QuadMesh::effectiveRadius(q);
        // Rounding goes inward so that only fully painted pixels count. Rows 10.5 to 90.5 with
        // radius 8 give ceil(18.5) = 19 and floor(82.5) = 82.
        ClipBox box =
            ClipBox{int(std::ceil(x0)), int(std::ceil(y0 + r)), int(std::floor(x1)), int(std::floor(y1 - r))}
                .intersect(ClipBox{0, 0, size.w, size.h});
        // Leaving a box out is harmless: its pixels are cleared and then painted over.
        if (box.width() >= kMinCovered && box.height() >= kMinCovered && covered_.size() < kMaxCovered)
            covered_.push_back(box);
    }
    if (covered_.empty()) return clearTarget(clear);
    // Row bands between the covered boxes' edges; in each, the gaps between the boxes across it.
    edges_.assign({0, size.h});
    for (const ClipBox& b : covered_)
        edges_.push_back(b.y0), edges_.push_back(b.y1);
    std::sort(edges_.begin(), edges_.end());
    edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
    auto fill = [&](int x0, int y0, int x1, int y1) {
        if (x1 <= x0 || y1 <= y0) return;
        mesh_.build(Quad::fromRect(Rect{float(x0), float(y0), float(x1 - x0), float(y1 - y0)}, clear));
        drawMesh(mesh_, 0, false);
    };
    // Box edges are band edges, so a box spans a band fully or not at all. In a 200 x 100 frame
    // with one box from (50, 20) to (150, 60), the bands are 0-20, 20-60 and 60-100; the middle
    // one is filled from 0 to 50, jumps to 150 and is filled on to 200.
    for (std::size_t e = 0; e + 1 < edges_.size(); ++e) {
        int top = edges_[e], bottom = edges_[e + 1];
        int x = 0;
        while (x < size.w) {
            // The covered box across this band that reaches furthest from x, if one starts by x.
            int reach = x;
            for (const ClipBox& b : covered_)
                if (b.y0 <= top && b.y1 >= bottom && b.x0 <= x) reach = std::max(reach, b.x1);
            if (reach > x) {
                x = reach;
                continue;
            }
            int next = size.w;
            for (const ClipBox& b : covered_)
                if (b.y0 <= top && b.y1 >= bottom && b.x0 > x) next = std::min(next, b.x0);
            fill(x, top, next, bottom);
            x = next;
        }
    }
}

// Redraws the board unless its record still matches the frame's commands through the backdrop.
// False means no target could be made or bound, and flush then draws the whole frame from a clear.
bool RendererBase::drawOverKeptBoard(std::size_t backdrop) {
    framesWithoutBackdrop_ = 0;
    Size size = frame_.size();
    std::size_t count = backdrop + 1;
    bool reused = boardIntact_ && boardRecord_.isPrefixOf(frame_, count);
    if (!reused) {
        if (board_ && !(boardSize_ == size)) destroyNative(board_), board_ = 0;
        if (!board_) board_ = makeTarget(size.w, size.h), boardSize_ = size;
        if (!board_ || !bindTarget(board_, size)) return false;
        drawFromClear(count);
        boardRecord_.assignThroughBackdrop(frame_);
        boardIntact_ = true;
    }
    // Drawing the board leaves it bound and may leave a scissor set; the copy needs the frame, and
    // all of it.
    bindTarget(0, size);
    setScissor(nullptr);
    copyOpaque(board_);
    if (reused) ++counts_.boardReused;
    return true;
}

void RendererBase::replay(std::size_t from, std::size_t to, const Color* clear) {
    // An opaque fill in the clear's colour over pixels nothing else has touched yet changes none
    // of them (a screen's background under zones of the same colour).
    touched_.clear();
    const auto& commands = frame_.commands();
    for (std::size_t i = from; i < to; ++i) {
        const DrawCommand& c = commands[i];
        switch (c.kind) {
            case DrawCommand::Kind::Quad:
                // This break leaves only the switch: the quad is skipped and replay goes on.
                if (clear && !touch(c.quad, *clear)) break;
                drawNow(c.quad);
                break;
            case DrawCommand::Kind::PushClip:
                pushNow(c.clip);
                break;
            case DrawCommand::Kind::PopClip:
                popNow();
                break;
        }
    }
}

bool RendererBase::touch(const Quad& quad, Color clear) {
    auto [xs0, xs1] =
        std::minmax({quad.corners[0].x, quad.corners[1].x, quad.corners[2].x, quad.corners[3].x});
    auto [ys0, ys1] =
        std::minmax({quad.corners[0].y, quad.corners[1].y, quad.corners[2].y, quad.corners[3].y});
    // A pixel's worth of margin for soft rims and rounding to whole pixels.
    ClipBox box = ClipBox::covering({xs0 - 1, ys0 - 1, xs1 - xs0 + 2, ys1 - ys0 + 2});
    // Clips are not considered, so a quad counts as touching its whole box. That can only cost a
    // needless draw, never lose a needed one.
    bool overTouched = std::any_of(touched_.begin(), touched_.end(),
                                   [&](const ClipBox& t) { return !t.intersect(box).empty(); });
    if (!overTouched && quad.texture.isNone() && quad.color.a >= 1 && quad.color == clear) return false;
    // The 33rd box finds 32 in the list: they merge into one, and the new box makes two.
    if (touched_.size() == kMaxTouched) {
        // Past this many, one box around them all (it only ever says "touched" too often).
        ClipBox all = touched_.front();
        for (const ClipBox& t : touched_)
            all = {std::min(all.x0, t.x0), std::min(all.y0, t.y0), std::max(all.x1, t.x1),
                   std::max(all.y1, t.y1)};
        touched_.assign(1, all);
    }
    touched_.push_back(box);
    return true;
}

// Inside a frame the quad is recorded even after an early flush, so that the next frame has a full
// record to compare with. Quads for a render target are not part of the frame and stay out of it.
void RendererBase::drawQuad(const Quad& quad) {
    if (!(quad.color.a > 0)) return;
    if (userTarget_) return drawNow(quad);
    if (inFrame_) frame_.add(DrawCommand{DrawCommand::Kind::Quad, quad, {}});
    if (!recording_) drawNow(quad);
}

void RendererBase::drawNow(const Quad& quad) {
    // pushNow and popNow set no scissor for an empty clip, so the backend still has an older one;
    // without this check the quad would show through it.
    if (clippedAway()) return;
    NativeTexture texture = 0;
    if (!quad.texture.isNone()) {
        texture = native(quad.texture);
        if (!texture) return;
    }
    float radius = QuadMesh::effectiveRadius(quad);
    bool masked = false;
    if (radius > 0 && quad.texture.isNone()) {
        // The mask is rounded up to a whole radius: 10.3 uses the mask for 11, and 300 uses the
        // one for 256, stretched by the mesh.
        int maskRadius = std::clamp(int(std::ceil(radius)), 1, kMaxMaskRadius);
        if (NativeTexture mask = cornerMask(maskRadius)) {
            mesh_.buildNineSlice(quad, maskRadius);
            texture = mask;
            masked = true;
        }
    }
    if (!masked) mesh_.build(quad);
    if (!mesh_.empty()) drawMesh(mesh_, texture, masked);
}

// While recording, clips_ stays untouched; replay pushes the recorded clips later, in order with
// the quads.
void RendererBase::pushClip(const Rect& rect) {
    if (!userTarget_ && inFrame_) frame_.add(DrawCommand{DrawCommand::Kind::PushClip, {}, rect});
    if (userTarget_ || !recording_) pushNow(rect);
}

void RendererBase::popClip() {
    if (!userTarget_ && inFrame_) frame_.add(DrawCommand{DrawCommand::Kind::PopClip, {}, {}});
    if (userTarget_ || !recording_) popNow();
}

// Each entry is already intersected with the one below it, so the top alone is the clip in force
// and a pop only has to go back to the entry beneath.
void RendererBase::pushNow(const Rect& rect) {
    ClipBox box = ClipBox::covering(rect);
    if (!clips_.empty()) box = clips_.back().intersect(box);
    clips_.push_back(box);
    if (!clippedAway()) setScissor(&clips_.back());
}

void RendererBase::popNow() {
    if (clips_.empty()) {
        if (!reportedClipUnderflow_) Log::warning("popClip without a matching pushClip");
        reportedClipUnderflow_ = true;
        return;
    }
    clips_.pop_back();
    if (!clippedAway()) setScissor(clips_.empty() ? nullptr : &clips_.back());
}

TextureId RendererBase::loadTexture(const std::string& path) {
    return textureCache_->get(path);
}

TextureId RendererBase::createTexture(int w, int h, const std::vector<std::uint8_t>& rgba) {
    // A 2 x 3 texture needs exactly 24 bytes. The product is taken in size_t so that large sizes
    // do not overflow int.
    if (w <= 0 || h <= 0 || rgba.size() != std::size_t(w) * std::size_t(h) * 4) {
        Log::error("texture from pixels: " + std::to_string(rgba.size()) + " bytes do not make " +
                   std::to_string(w) + "x" + std::to_string(h) + " RGBA");
        return TextureId::missing();
    }
    return adopt(uploadPixels(w, h, rgba.data()), Size{w, h}, true);
}

// Must run before the pixels change, because the flush still has to draw with the old ones.
// Lowering the flags makes the next frame draw again even if its commands are the same.
void RendererBase::textureChanging(TextureId texture) {
    // Quads recorded with the old pixels are drawn with them.
    if (recording_ && frame_.uses(texture)) flush(false);
    if (shown_.uses(texture)) shownIntact_ = false;
    if (boardRecord_.uses(texture)) boardIntact_ = false;
}

bool RendererBase::updateTexture(TextureId texture, int w, int h, const std::vector<std::uint8_t>& rgba) {
    const Slot* s = slot(texture);
    // The checks come before textureChanging, so a refused update forces no drawing and leaves
    // kept pictures valid.
    if (!s || !s->owned || s->size.w != w || s->size.h != h ||
        rgba.size() != std::size_t(w) * std::size_t(h) * 4)
        return false;
    textureChanging(texture);
    return replacePixels(s->texture, w, h, rgba.data());
}

void RendererBase::releaseTexture(TextureId texture) {
    if (!texture.valid() || texture.value > textures_.size()) return;
    Slot& s = textures_[texture.value - 1];
    if (!s.texture || !s.owned) return;
    textureChanging(texture);
    // Drawing has to go back to the frame before the texture it goes into is destroyed.
    if (s.texture == userTarget_) setRenderTarget(TextureId::none());
    destroyNative(s.texture);
    s = Slot{};
}

Size RendererBase::textureSize(TextureId texture) const {
    const Slot* s = slot(texture);
    return s ? s->size : Size{};
}

TextureId RendererBase::createRenderTarget(int w, int h) {
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        Log::error("render target " + std::to_string(w) + "x" + std::to_string(h) + " is not usable");
        return TextureId::missing();
    }
    return adopt(makeTarget(w, h), Size{w, h}, true);
}

bool RendererBase::setRenderTarget(TextureId target) {
    NativeTexture next = 0;
    Size size = this->size();
    if (!target.isNone()) {
        const Slot* s = slot(target);
        if (!s || !s->owned) return false;
        next = s->texture;
        size = s->size;
        // Its pixels change: what was drawn or kept with them is stale, and the frame's own quads so
        // far are drawn before they are covered.
        textureChanging(target);
        flush(false);
        // Drawing was split around a target, so the finished frame is not offered for keeping and
        // the next one is drawn anew.
        frameIntact_ = false;
    }
    if (!bindTarget(next, size)) return false;
    userTarget_ = next;
    userTargetSize_ = size;
    // Clips do not carry over a switch, in either direction: after returning to the frame, the
    // caller has to push its clips again.
    clips_.clear();
    setScissor(nullptr);
    return true;
}

FontCache& RendererBase::fonts() {
    return *fontCache_;
}

void RendererBase::drawLabel(const std::vector<LabelGlyph>& glyphs, float alpha) {
    if (!labels_ || !labelPictures_) return Renderer::drawLabel(glyphs, alpha);
    // Checked before the cache is asked, so an invisible label makes no picture.
    if (!(alpha > 0)) return;
    LabelCache::Placed placed = labels_->get(glyphs, frameSerial_);
    if (!placed.texture.valid()) return;
    Quad quad = Quad::fromRect(placed.box, Color::white().withAlpha(std::min(alpha, 1.0f)));
    quad.texture = placed.texture;
    drawQuad(quad);
}

// Recorded quads must reach the pixels before they are read. The read is from the frame even while
// a render target is set, and that target is bound again afterwards, whether or not the read
// worked.
bool RendererBase::readFrame(const ClipBox& area, std::uint8_t* rgba) {
    flush(false);
    if (userTarget_) bindTarget(0, size());
    bool ok = readBack(area, rgba);
    if (userTarget_) bindTarget(userTarget_, userTargetSize_);
    return ok;
}

std::vector<std::uint8_t> RendererBase::readPixels() {
    Size s = size();
    std::vector<std::uint8_t> pixels(std::size_t(s.w) * std::size_t(s.h) * 4);
    if (pixels.empty()) return pixels;
    // A failed read gives an empty vector, the same as a frame without pixels.
    if (!readFrame(ClipBox{0, 0, s.w, s.h}, pixels.data())) return {};
    return pixels;
}

// Each call flushes the recording, so a frame probed this way before endFrame is drawn even if
// nothing changed.
Color RendererBase::pixelAt(int x, int y) {
    Size s = size();
    if (x < 0 || y < 0 || x >= s.w || y >= s.h) return Color::clear();
    std::uint8_t p[4] = {0, 0, 0, 0};
    if (!readFrame(ClipBox{x, y, x + 1, y + 1}, p)) return Color::clear();
    return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace tr
