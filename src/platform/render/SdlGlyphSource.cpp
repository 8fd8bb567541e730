/*
 * Loads font files into numbered faces and answers for each one its measures, its kerning and an
 * alpha mask per glyph. open() reads the file through a cache, builds a face at one pixel size and
 * returns its index, which the other calls take to find that face again. An index outside the list
 * gives empty or zero results instead of an error. SDL_ttf is started by the constructor and
 * stopped when the state behind impl_ is destroyed.
 */
#include "platform/render/SdlGlyphSource.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/files/Paths.h"

namespace tr {
namespace {

using FileBytes = std::string;

struct Face {
    TTF_Font* font = nullptr;
    FontMetrics metrics;
    // Shared with the file cache, so the string never moves while the font points into it.
    std::shared_ptr<const FileBytes> bytes;  // the face reads from these for as long as it lives
};

}  // namespace

struct SdlGlyphSource::Impl {
    bool ttfReady = false;
    bool reportedConversion = false;
    std::unordered_map<std::string, std::shared_ptr<const FileBytes>> files;
    std::vector<Face> faces;

    // Fonts must be closed while the library still runs and while their bytes exist, so both the
    // bytes and TTF_Quit() wait until the loop is done.
    ~Impl() {
        for (Face& face : faces)
            TTF_CloseFont(face.font);
        faces.clear();
        if (ttfReady) TTF_Quit();
    }

    // The pointer is good only until the next open(), which may grow the vector and move the
    // faces.
    const Face* face(int index) const {
        if (index < 0 || std::size_t(index) >= faces.size()) return nullptr;
        return &faces[std::size_t(index)];
    }

    // Sizes of one file share its bytes, read whole in one go (an unreadable file reads as none).
    std::shared_ptr<const FileBytes> read(const std::string& path) {
        if (auto it = files.find(path); it != files.end()) return it->second;
        std::shared_ptr<const FileBytes> shared = std::make_shared<FileBytes>(readFile(path).value_or(""));
        // An unreadable file is remembered too, as empty bytes, so later calls for that path fail
        // without touching the disk again.
        files.emplace(path, shared);
        return shared;
    }
};

SdlGlyphSource::SdlGlyphSource() : impl_(std::make_unique<Impl>()) {
    impl_->ttfReady = TTF_Init() == 0;
    if (!impl_->ttfReady) Log::error(std::string("font engine failed to start: ") + TTF_GetError());
}

SdlGlyphSource::~SdlGlyphSource() = default;

int SdlGlyphSource::open(const std::string& path, int pixelSize, bool embolden, std::string& error) {
    if (!impl_->ttfReady) {
        error = "font engine not started; '" + path + "' is not drawn";
        return -1;
    }
    auto bytes = impl_->read(path);
    if (bytes->empty()) {
        error = "font file unreadable: '" + path + "'";
        return -1;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
    // The 1 hands the stream to SDL_ttf, which closes it even when opening fails. The bytes stay
    // ours.
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) {
        error = "font '" + path + "' cannot be opened: " + TTF_GetError();
        return -1;
    }
    if (embolden) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    Face face;
    face.font = font;
    face.bytes = std::move(bytes);
    face.metrics.ascent = float(TTF_FontAscent(font));
    // SDL_ttf gives the descent as a negative offset from the baseline; here it is a positive
    // distance, so -5 becomes 5.
    face.metrics.descent = float(-TTF_FontDescent(font));
    face.metrics.height = float(TTF_FontHeight(font));
    face.metrics.lineHeight = float(TTF_FontLineSkip(font));
    impl_->faces.push_back(std::move(face));
    // Faces are only ever appended, so an index stays valid for the life of the source. Opening
    // the same file and size twice gives two faces.
    return int(impl_->faces.size()) - 1;
}

FontMetrics SdlGlyphSource::metrics(int index) const {
    const Face* face = impl_->face(index);
    return face ? face->metrics : FontMetrics{};
}

GlyphMetrics SdlGlyphSource::glyphMetrics(int index, char32_t cp) {
    const Face* face = impl_->face(index);
    if (!face) return {};
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(face->font, Uint32(cp), &minx, &maxx, &miny, &maxy, &advance) != 0) return {};
    GlyphMetrics m{float(advance), float(minx), float(maxx), float(miny), float(maxy), true};
    // Measuring can succeed for a codepoint the font lacks, through its missing-glyph shape, so
    // presence is asked separately.
    m.provided = TTF_GlyphIsProvided32(face->font, Uint32(cp)) != 0;
    return m;
}

float SdlGlyphSource::kerning(int index, char32_t left, char32_t right) {
    const Face* face = impl_->face(index);
    if (!face) return 0;
    return float(TTF_GetFontKerningSizeGlyphs32(face->font, Uint32(left), Uint32(right)));
}

GlyphCoverage SdlGlyphSource::draw(int index, char32_t cp, const GlyphMetrics& m) {
    GlyphCoverage out;
    const Face* face = impl_->face(index);
    if (!face) return out;
    // Drawn in opaque white, so that the alpha channel alone carries the coverage.
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face->font, Uint32(cp), SDL_Color{255, 255, 255, 255});
    if (!rendered) return out;  // nothing to show, e.g. a zero-width mark the font renders as empty
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) {
        // Logged once per source, since a failure here would likely repeat for every glyph.
        if (!impl_->reportedConversion) Log::error(std::string("glyph conversion failed: ") + SDL_GetError());
        impl_->reportedConversion = true;
        return out;
    }
    out.w = rgba->w;
    out.h = rgba->h;
    // The rendered surface starts at the pen, or at the glyph's left edge when it overhangs, and at
    // the top of the line box.
    out.left = std::min(0.0f, m.minX);
    out.alpha.resize(std::size_t(out.w) * std::size_t(out.h));
    const auto* pixels = static_cast<const Uint8*>(rgba->pixels);
    // Keeps the fourth byte of each RGBA pixel and packs the rows tightly. Source rows step by
    // pitch, which may exceed w * 4: with w 10 and pitch 64, pixel (2, 1) is read at 64 + 8 + 3 =
    // 75 and stored at 12.
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            out.alpha[std::size_t(y) * std::size_t(out.w) + std::size_t(x)] =
                pixels[y * rgba->pitch + x * 4 + 3];
    SDL_FreeSurface(rgba);
    return out;
}

std::unique_ptr<GlyphSource> defaultGlyphSource() {
    return std::make_unique<SdlGlyphSource>();
}

}  // namespace tr
