// The font cache over a scripted glyph source: which file it asks the source to open, that it asks
// each question once, and how it turns a glyph's coverage into a texture. No font engine involved,
// so these run in every build.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "TempDir.h"
#include "platform/engine/Log.h"
#include "platform/render/FontCache.h"
#include "platform/render/GlyphSource.h"

namespace tr {
namespace {

namespace fs = std::filesystem;

// Every glyph is 10 wide; "AV" kerns by -2. Counts what it was asked.
struct ScriptedSource final : GlyphSource {
    struct Opened {
        std::string file;
        int size;
        bool embolden;
    };
    // The log and the counters belong to the fixture, because the cache takes ownership of the
    // source and the tests could not reach them inside it. Both must outlive the cache.
    std::vector<Opened>* opened;
    std::map<std::string, int>* asked;
    GlyphCoverage coverage;  // what draw answers
    std::string refuse;      // a file name it cannot open

    // A face number is the index of its record in opened, which is how metrics finds the size
    // again. A refused file returns -1 with a message and leaves no record.
    int open(const std::string& path, int pixelSize, bool embolden, std::string& error) override {
        if (fs::path(path).filename() == refuse) {
            error = "font '" + path + "' is broken";
            return -1;
        }
        opened->push_back({fs::path(path).filename().string(), pixelSize, embolden});
        return int(opened->size()) - 1;
    }
    // Size 20 gives an ascent of 15, a descent of 5 and a line height of 24, the numbers the tests
    // expect.
    FontMetrics metrics(int face) const override {
        float size = float((*opened)[std::size_t(face)].size);
        return FontMetrics{size * 0.75f, size * 0.25f, size, size * 1.2f};
    }
    GlyphMetrics glyphMetrics(int, char32_t cp) override {
        // Counted per character by its decimal code, so 'A' is found under "metrics 65".
        ++(*asked)["metrics " + std::to_string(int(cp))];
        return GlyphMetrics{10, 1, 9, 0, 7, cp != U'?'};
    }
    float kerning(int, char32_t left, char32_t right) override {
        // All pairs share one counter, and a pair is counted even when its kerning is zero.
        ++(*asked)["kerning"];
        return left == U'A' && right == U'V' ? -2.0f : 0.0f;
    }
    GlyphCoverage draw(int, char32_t, const GlyphMetrics&) override {
        ++(*asked)["draw"];
        return coverage;
    }
};

class FontCacheTest : public ::testing::Test {
  protected:
    TempDir dir{"tr-font-cache"};
    std::vector<ScriptedSource::Opened> opened;
    std::map<std::string, int> asked;
    std::vector<std::string> errors;
    int sink = 0;
    // The sizes and pixels of every texture the cache made.
    std::vector<std::tuple<int, int, std::vector<std::uint8_t>>> textures;

    void SetUp() override {
        // The names cover the default face in both weights, a font without a bold sibling and one
        // with it. The files only have to exist, since the scripted source looks at nothing but
        // the name.
        for (const char* name :
             {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "Round.ttf", "Wide.otf", "Wide-Bold.otf"})
            std::ofstream(dir / name) << "not parsed by the scripted source";
        sink = Log::addSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors.push_back(line);
        });
    }
    void TearDown() override { Log::removeSink(sink); }

    std::unique_ptr<ScriptedSource> source(GlyphCoverage coverage = {}) {
        auto s = std::make_unique<ScriptedSource>();
        s->opened = &opened;
        s->asked = &asked;
        s->coverage = std::move(coverage);
        return s;
    }
    // Records each texture in place of uploading it. The id is the count after adding, so the
    // first texture gets 1. The callback holds the fixture's address, and the cache is meant to
    // live inside a single test.
    FontCache cache(std::unique_ptr<GlyphSource> s) {
        return FontCache(std::move(s),
                         [this](int w, int h, const std::vector<std::uint8_t>& rgba) {
                             textures.emplace_back(w, h, rgba);
                             return TextureId{std::uint32_t(textures.size())};
                         },
                         {dir.string()});
    }
};

TEST_F(FontCacheTest, OpensTheFileTheNameAndWeightCallFor) {
    struct Case {
        std::string file;
        bool bold;
        std::string opens;
        bool embolden;
    };
    const Case cases[] = {
        {"", false, "DejaVuSans.ttf", false},
        {"", true, "DejaVuSans-Bold.ttf", false},
        {"Round.ttf", false, "Round.ttf", false},
        {"Round.ttf", true, "Round.ttf", true},  // no bold sibling: the engine emboldens
        {"Wide.otf", true, "Wide-Bold.otf", false},
    };
    FontCache fonts = cache(source());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + (c.bold ? " bold" : ""));
        // One cache serves all the cases, so clearing the record lets each show exactly the one
        // file it caused to be opened.
        opened.clear();
        ASSERT_TRUE(fonts.font(18, c.bold, c.file).valid());
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].file, c.opens);
        EXPECT_EQ(opened[0].size, 18);
        EXPECT_EQ(opened[0].embolden, c.embolden);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(FontCacheTest, AsksTheSourceEachQuestionOnce) {
    GlyphCoverage ink{1, 1, 0, 0, {255}};
    FontCache fonts = cache(source(ink));
    FontId font = fonts.font(20);
    // Asking again for the same size gives the same id without opening the file again, while size
    // 21 needs a face of its own. That makes two openings in all.
    EXPECT_EQ(fonts.font(20), font);
    EXPECT_NE(fonts.font(21), font);
    EXPECT_EQ(opened.size(), 2u);
    // Repeating the calls must not raise any count. 'A' occurs twice in "AVA" and is also asked
    // for by glyph, yet its metrics are fetched once.
    for (int i = 0; i < 3; ++i) {
        fonts.measure(font, "AVA");
        fonts.glyph(font, U'A');
    }
    EXPECT_EQ(asked["metrics 65"], 1);
    EXPECT_EQ(asked["metrics 86"], 1);
    EXPECT_EQ(asked["kerning"], 2);  // A-V and V-A
    EXPECT_EQ(asked["draw"], 1);
    // Measuring draws nothing: 'V' was only measured, so 'A' is the one glyph rasterised.
    EXPECT_EQ(fonts.rasterisedGlyphs(), 1u);
    EXPECT_EQ(fonts.metrics(font).ascent, 15);
}

TEST_F(FontCacheTest, MeasuresAdvancesAndKerningButNotControlCharacters) {
    FontCache fonts = cache(source());
    FontId font = fonts.font(20);
    // Two advances of 10 less the kerning of 2.
    EXPECT_EQ(fonts.measure(font, "AV").width, 18);
    // The newline adds no width of its own, and A and V no longer count as neighbours, so the 2 is
    // not taken off.
    EXPECT_EQ(fonts.measure(font, "A\nV").width, 20);  // a control character breaks the pair
    EXPECT_EQ(fonts.measure(font, "").width, 0);
    TextMetrics m = fonts.measure(font, "A");
    EXPECT_EQ(m.ascent, 15);
    EXPECT_EQ(m.descent, 5);
    EXPECT_EQ(m.lineHeight, 24);
}

TEST_F(FontCacheTest, OnlyTheInkedBoxBecomesAWhiteTexture) {
    // 4 x 3 coverage with ink in the middle two columns of the lower two rows.
    GlyphCoverage coverage{4, 3, -1, 2, {0, 0, 0, 0, 0, 10, 200, 0, 0, 255, 0, 0}};
    FontCache fonts = cache(source(coverage));
    const Glyph* glyph = fonts.glyph(fonts.font(20), U'A');
    ASSERT_NE(glyph, nullptr);
    ASSERT_EQ(textures.size(), 1u);
    auto& [w, h, rgba] = textures[0];
    // The rows are 0 0 0 0, then 0 10 200 0, then 0 255 0 0. Ink lies in columns 1 to 2 and rows 1
    // to 2, which leaves a 2 x 2 box.
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    // Colour is white throughout and the coverage goes into alpha: 10, 200, 255, 0. The last pixel
    // has no ink but lies inside the box, so it is kept.
    EXPECT_EQ(rgba, (std::vector<std::uint8_t>{255, 255, 255, 10, 255, 255, 255, 200, 255, 255, 255, 255, 255,
                                               255, 255, 0}));
    EXPECT_EQ(glyph->texture, TextureId{1});
    EXPECT_EQ(glyph->bitmap.x, 0);  // the box's left (-1) plus the first inked column (1)
    // The box's top (2) plus the first inked row (1).
    EXPECT_EQ(glyph->bitmap.y, 3);
    EXPECT_EQ(glyph->bitmap.w, 2);
    EXPECT_EQ(glyph->bitmap.h, 2);
    EXPECT_EQ(glyph->metrics.advance, 10);
}

TEST_F(FontCacheTest, BlankOrMalformedCoverageMakesNoTexture) {
    const GlyphCoverage blanks[] = {
        {},                             // a space
        {2, 2, 0, 0, {0, 0, 0, 0}},     // drawn, but nothing inked
        {2, 2, 0, 0, {255, 255, 255}},  // fewer bytes than its size
    };
    for (const GlyphCoverage& blank : blanks) {
        // The list belongs to the fixture and is shared by the caches of all the cases.
        textures.clear();
        FontCache fonts = cache(source(blank));
        const Glyph* glyph = fonts.glyph(fonts.font(20), U' ');
        // A blank glyph is still a glyph, with metrics but no valid texture. A null pointer is the
        // answer for a font that cannot be used.
        ASSERT_NE(glyph, nullptr);
        EXPECT_FALSE(glyph->texture.valid());
        EXPECT_EQ(glyph->bitmap.w, 0);
        EXPECT_TRUE(textures.empty());
        EXPECT_EQ(glyph->metrics.advance, 10);  // it still takes its room
    }
}

TEST_F(FontCacheTest, AFontThatCannotBeUsedIsLoggedOnceAndMeasuresNothing) {
    struct Case {
        std::string file;
        bool withSource;
        std::string logged;
    };
    const Case cases[] = {
        {"Missing.ttf", true, "font not found: 'Missing.ttf'; its text is not drawn"},
        {"Round.ttf", true, "is broken"},  // the source's own words
        {"Round.ttf", false, "no font engine for"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        errors.clear();
        auto s = source();
        // Round.ttf does exist in the folder, so its failure comes from the source, or from having
        // none, and not from the search for the file.
        s->refuse = "Round.ttf";
        FontCache fonts = c.withSource ? cache(std::move(s)) : cache(nullptr);
        FontId font = fonts.font(20, false, c.file);
        EXPECT_FALSE(font.valid());
        EXPECT_FALSE(fonts.font(20, false, c.file).valid());
        // Another size of the same file fails as well, yet the single error expected below covers
        // all three requests.
        EXPECT_FALSE(fonts.font(30, false, c.file).valid());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
        // An invalid id may be passed on to these calls: they answer with zero or null, so a
        // caller need not check the font first.
        EXPECT_EQ(fonts.measure(font, "READY").width, 0);
        EXPECT_EQ(fonts.glyph(font, U'R'), nullptr);
        EXPECT_EQ(fonts.kerning(font, U'A', U'V'), 0);
    }
}

}  // namespace
}  // namespace tr
