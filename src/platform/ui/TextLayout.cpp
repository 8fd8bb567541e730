/*
 * Lays styled runs out in a box, at a given size or at the largest that fits. Each attempt runs in
 * a fixed order: prepare() measures the characters, breakLines() groups their indices into lines,
 * place() sets pens and baselines and judges the fit, and align() shifts the result within the
 * box. Each step reads the members left by the one before, and a new attempt overwrites them, so
 * one Layouter can try many sizes. Positions are in canvas units with y growing down from the top
 * of the box.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/render/FontCache.h"
#include "platform/render/Utf8.h"

namespace tr {
namespace {

constexpr float kFitSlack = 0.01f;  // canvas units of rounding we ignore when checking a fit

struct Face {
    FontId font;
    float ascent = 0, descent = 0, lineHeight = 0;  // canvas units
};

struct Item {
    char32_t cp;
    int run;
    float advance;
    bool space, newline;
};

class Layouter {
  public:
    // The runs and settings are held by reference, so both must outlive the Layouter.
    Layouter(FontCache& fonts, const std::vector<TextRun>& runs, float baseSize, const TextLayoutSettings& s)
        : fonts_(fonts),
          runs_(runs),
          baseSize_(baseSize > 0 ? baseSize : 1),
          s_(s),
          ppu_(s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1) {}

    TextLayout at(float size) {
        prepare(size);
        breakLines();
        return place(size);
    }

  private:
    Face face(float size, bool bold) {
        // Fonts exist only in whole pixels, so the metrics are those of the rounded size, divided
        // back to canvas units: 36 units at 1.5 pixels per unit use a 54 pixel font.
        int px = std::max(1, int(std::lround(size * ppu_)));
        FontId id = fonts_.font(px, bold, s_.fontFile);
        FontMetrics m = fonts_.metrics(id);
        float lineHeight = m.lineHeight > 0 ? m.lineHeight : m.height;
        return {id, m.ascent / ppu_, m.descent / ppu_, lineHeight / ppu_};
    }

    void prepare(float size) {
        // Runs keep their proportion to the base size: with a base of 36, a run of 18 is measured
        // at 12 when the trial size is 24.
        float k = size / baseSize_;
        faces_.clear();
        items_.clear();
        plain_ = face(size, false);
        for (size_t r = 0; r < runs_.size(); ++r) {
            faces_.push_back(face(runs_[r].size * k, runs_[r].bold));
            const std::string& text = runs_[r].text;
            for (size_t pos = 0; pos < text.size();) {
                char32_t cp = nextCodepoint(text, pos);
                if (cp == '\t') cp = ' ';
                if (cp == '\n') {
                    items_.push_back({cp, int(r), 0, false, true});
                    continue;
                }
                // Other control characters take no room; a carriage return before a newline thus
                // adds nothing.
                if (cp < 0x20 || cp == 0x7F) continue;
                float advance = fonts_.glyphMetrics(faces_[r].font, cp).advance / ppu_;
                items_.push_back({cp, int(r), advance, cp == ' ', false});
            }
        }
    }

    float kern(size_t a, size_t b) {
        const Item& x = items_[a];
        const Item& y = items_[b];
        // A kerning pair belongs to one font, so pairs across two runs or beside a space get none.
        if (x.run != y.run || x.space || y.space) return 0;
        return fonts_.kerning(faces_[size_t(x.run)].font, x.cp, y.cp) / ppu_;
    }

    void breakLines() {
        // There must be a line from the start, because the code below appends to lines_.back().
        lines_.assign(1, {});
        brokeWord_ = false;
        float limit = s_.box.x + kFitSlack;
        bool wrap = s_.wrap && s_.box.x > 0;
        float width = 0;    // of the current line, trailing spaces included
        bool soft = false;  // the current line began at a wrap: its leading spaces are dropped
        auto newLine = [&](bool wrapped) {
            lines_.emplace_back();
            width = 0;
            soft = wrapped;
        };
        for (size_t i = 0; i < items_.size();) {
            const Item& item = items_[i];
            if (item.newline) {
                newLine(false);
                ++i;
                continue;
            }
            if (item.space) {
                // Spaces at the start of the text or after a typed newline are kept as
                // indentation; only those that follow a wrap are dropped.
                if (!(soft && lines_.back().empty())) {
                    lines_.back().push_back(i);
                    width += item.advance;
                }
                ++i;
                continue;
            }
            size_t end = i;
            float wordWidth = 0;
            // A word ends at a space or newline, not at the end of a run, so a change of colour
            // inside a word allows no break there.
            for (; end < items_.size() && !items_[end].space && !items_[end].newline; ++end)
                wordWidth += items_[end].advance + (end > i ? kern(end - 1, end) : 0);
            // With a box of 100, a line of 70 including its space and a word of 40 make 110, so
            // the word moves down whole.
            if (wrap && !lines_.back().empty() && width + wordWidth > limit) newLine(true);
            if (wrap && wordWidth > limit) {
                brokeWord_ = true;
                for (size_t j = i; j < end; ++j) {
                    // A word wider than the box is split between glyphs. An empty line takes its
                    // glyph whatever the width, so even a box narrower than one glyph can't loop
                    // forever.
                    if (!lines_.back().empty() && width + items_[j].advance > limit) newLine(true);
                    lines_.back().push_back(j);
                    width += items_[j].advance;
                }
            } else {
                for (size_t j = i; j < end; ++j)
                    lines_.back().push_back(j);
                width += wordWidth;
            }
            i = end;
        }
        // Empty text has no lines and no height, whereas a lone newline gives two empty lines.
        if (items_.empty()) lines_.clear();
    }

    TextLayout place(float size) {
        TextLayout out;
        out.fontSize = size;
        float y = 0, contentW = 0;
        for (const auto& indices : lines_) {
            TextLine line;
            line.top = y;
            line.firstGlyph = int(out.glyphs.size());
            float ascent = 0, descent = 0, lineHeight = 0;
            bool any = false;
            for (size_t i : indices) {
                const Face& f = faces_[size_t(items_[i].run)];
                ascent = std::max(ascent, f.ascent);
                descent = std::max(descent, f.descent);
                lineHeight = std::max(lineHeight, f.lineHeight);
                any = true;
            }
            // A line with no characters borrows the plain face at the base size, so blank lines
            // keep their height.
            if (!any) {
                ascent = plain_.ascent;
                descent = plain_.descent;
                lineHeight = plain_.lineHeight;
            }
            line.baseline = y + ascent;
            float pen = 0;
            for (size_t n = 0; n < indices.size(); ++n) {
                size_t i = indices[n];
                const Item& item = items_[i];
                if (n > 0) pen += kern(indices[n - 1], i);
                if (!item.space) {
                    const Face& f = faces_[size_t(item.run)];
                    // Each glyph's origin is the top of its own face, which lets mixed sizes share
                    // a baseline: on a line with an ascent of 30, a face with an ascent of 20
                    // starts 10 lower.
                    out.glyphs.push_back({item.cp, f.font, {pen, line.baseline - f.ascent}, item.run});
                    // The width stops at the last visible glyph, so trailing spaces affect neither
                    // the fit nor the alignment.
                    line.width = pen + item.advance;
                }
                pen += item.advance;
            }
            line.glyphCount = int(out.glyphs.size()) - line.firstGlyph;
            contentW = std::max(contentW, line.width);
            // The last line counts only its ascent and descent. Two lines with ascent 30, descent
            // 10 and line height 50 come to 90, not 100.
            out.contentSize.y = y + ascent + descent;
            y += lineHeight * s_.lineSpacing;
            out.lines.push_back(line);
        }
        out.contentSize.x = contentW;
        // A split word counts as not fitting, which makes auto size go on to smaller sizes.
        out.fits =
            !brokeWord_ && contentW <= s_.box.x + kFitSlack && out.contentSize.y <= s_.box.y + kFitSlack;
        align(out);
        return out;
    }

    void align(TextLayout& out) const {
        int a = int(s_.alignment);
        // Relies on the order of the enum: three columns in each of three rows. Value 5 gives hx =
        // 1 and vy = 0.5.
        float hx = float(a % 3) / 2.0f, vy = float(a / 3) / 2.0f;
        // Negative when the text is taller than the box, so centred text sticks out equally above
        // and below.
        float dy = (s_.box.y - out.contentSize.y) * vy;
        for (TextLine& line : out.lines) {
            float dx = (s_.box.x - line.width) * hx;
            line.top += dy;
            line.baseline += dy;
            for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
                out.glyphs[size_t(g)].origin.x += dx;
                out.glyphs[size_t(g)].origin.y += dy;
            }
        }
    }

    FontCache& fonts_;
    const std::vector<TextRun>& runs_;
    float baseSize_;
    const TextLayoutSettings& s_;
    float ppu_;
    Face plain_;
    std::vector<Face> faces_;
    std::vector<Item> items_;
    std::vector<std::vector<size_t>> lines_;
    bool brokeWord_ = false;
};

}  // namespace

TextLayout layoutText(FontCache& fonts, const std::vector<TextRun>& runs, float baseSize,
                      const TextLayoutSettings& settings) {
    Layouter layouter(fonts, runs, baseSize, settings);
    if (!settings.autoSize) return layouter.at(baseSize);
    float lo = std::min(settings.minSize, settings.maxSize),
          hi = std::max(settings.minSize, settings.maxSize);
    // Catches NaN as well as zero and negative sizes; the next line then restores the order if the
    // maximum fell below 1.
    if (!(lo > 0)) lo = 1;
    if (hi < lo) hi = lo;
    // The maximum is tried first, since it may be fractional and the search below visits only
    // whole sizes.
    TextLayout best = layouter.at(hi);
    if (best.fits) return best;
    // The largest whole size that fits; the minimum when none does.
    int low = int(std::ceil(lo)), high = int(std::floor(hi));
    std::optional<TextLayout> found;
    // Halving assumes that once a size fails, larger ones fail too. From 10 to 72 it tries 41,
    // then goes on with 42 to 72 or 10 to 40. Each later success is larger than the one before, so
    // found ends as the best.
    while (low <= high) {
        int mid = low + (high - low) / 2;
        TextLayout trial = layouter.at(float(mid));
        if (trial.fits) {
            found = std::move(trial);
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return found ? std::move(*found) : layouter.at(lo);
}

}  // namespace tr
