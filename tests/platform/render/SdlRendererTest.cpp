/*
 * Draws into a headless frame and checks the pixels that come back: where fills, turned quads,
 * rounded corners, clips and textures land, how colours blend, and what a saved PNG holds. Fixture
 * tests draw straight away through the shared renderer, then sample single pixels with at() or
 * count the changed ones with inkCount(). Those that need a clean picture midway begin another
 * frame, which also drops clips left in force. The HeadlessRenderer tests create a renderer
 * themselves, draw between beginFrame and endFrame, and read pixels back afterwards.
 */
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "HeadlessFrame.h"
#include "TempDir.h"
#include "platform/render/Quad.h"
#include "platform/render/Screenshot.h"
#include "platform/render/SdlImageEncoder.h"

namespace tr {
namespace {

namespace fs = std::filesystem;

// Adds nothing to the base fixture except a suite name for these tests.
class Drawing : public HeadlessFrame {};

TEST_F(Drawing, QuadFillsOnlyItsPixels) {
    // The rectangle is x, y, width, height and covers pixels 10 to 29: the far edge at 30 is
    // excluded, which the samples at 29 and 30 pin down.
    renderer->drawQuad(Quad::fromRect({10, 10, 20, 20}, kRed));
    struct Case {
        int x, y;
        Color expected;
    };
    for (Case c : {Case{10, 10, kRed}, Case{20, 20, kRed}, Case{29, 29, kRed}, Case{9, 20, kBackground},
                   Case{30, 20, kBackground}, Case{20, 30, kBackground}, Case{0, 0, kBackground}}) {
        EXPECT_TRUE(near(at(c.x, c.y), c.expected)) << c.x << "," << c.y;
    }
    // The samples can miss a stray pixel elsewhere; the total of 400 cannot.
    EXPECT_EQ(inkCount(), 20 * 20);
}

TEST_F(Drawing, RotatedQuadIsADiamond) {
    // A 30x30 square turned by 45 degrees about the frame's centre.
    Affine toScreen = Affine::translate({32, 32}) * Affine::rotateDegrees(45);
    // The right-hand transform applies first, so the square turns about its own centre at the
    // origin and is then moved to (32, 32). Its half diagonal is 15 * 1.414, about 21.2 px.
    renderer->drawQuad(Quad::fromRect({-15, -15, 30, 30}, toScreen, kRed));
    EXPECT_TRUE(near(at(32, 32), kRed));
    EXPECT_TRUE(near(at(32 + 19, 32), kRed));  // the tips reach 21 px out along the axes
    EXPECT_TRUE(near(at(32, 32 - 19), kRed));
    // An offset of (13, 13) lies inside the unturned square, which reaches 15, but outside the
    // diamond, since 13 + 13 = 26 exceeds 21.2.
    EXPECT_TRUE(near(at(32 + 13, 32 + 13), kBackground));  // the unturned square's corner
    EXPECT_TRUE(near(at(32 - 13, 32 - 13), kBackground));
}

TEST_F(Drawing, TranslucentQuadBlendsWithWhatIsBelow) {
    renderer->drawQuad(Quad::fromRect({0, 0, 32, 64}, kRed.withAlpha(0.5f)));
    // Half red over the opaque blue background: each colour contributes 0.5 and the frame stays
    // opaque.
    EXPECT_TRUE(near(at(16, 16), Color{0.5f, 0, 0.5f, 1}));
    EXPECT_TRUE(near(at(48, 16), kBackground));
}

TEST_F(Drawing, InvisibleQuadLeavesTheFrameAlone) {
    // Two ways to be invisible: zero alpha over the full frame, then full colour with zero width.
    renderer->drawQuad(Quad::fromRect({0, 0, 64, 64}, kRed.withAlpha(0)));
    renderer->drawQuad(Quad::fromRect({0, 0, 0, 64}, kRed));
    EXPECT_EQ(inkCount(), 0);
}

TEST_F(Drawing, RoundedRectHasSoftRoundCorners) {
    Quad q = Quad::fromRect({10, 10, 44, 44}, kRed);
    // The top-left arc is centred on (22, 22). The middle of pixel (12, 12) is 9.5 px away on both
    // axes, about 13.4 px in all, so it falls outside the radius of 12.
    q.cornerRadius = 12;
    renderer->drawQuad(q);
    EXPECT_TRUE(near(at(32, 32), kRed));
    EXPECT_TRUE(near(at(32, 10), kRed));  // the middle of an edge is straight and full
    EXPECT_TRUE(near(at(10, 32), kRed));
    for (auto [x, y] : {std::pair{10, 10}, {53, 10}, {53, 53}, {10, 53}, {12, 12}})
        EXPECT_TRUE(near(at(x, y), kBackground)) << x << "," << y;
    // The curve is antialiased: some corner pixels are part red.
    int partial = 0;
    // Scans the 12x12 square holding the top-left corner. The background has no red, so a middling
    // red value means partial coverage; the limits leave out pixels that are nearly full or nearly
    // empty.
    for (int y = 10; y < 22; ++y)
        for (int x = 10; x < 22; ++x)
            if (at(x, y).r > 0.15f && at(x, y).r < 0.85f) ++partial;
    EXPECT_GE(partial, 4);
}

TEST_F(Drawing, ANearlyUprightRoundedRectLeavesNoRowUnpainted) {
    // Turned by a hair about a point on half a pixel: the edges its patches share fall a little
    // above half a pixel on one side and a little below on the other.
    for (float turn : {0.0001f, -0.0001f}) {
        // Each turn gets its own cleared frame, or paint from the first would hide a gap in the
        // second.
        renderer->beginFrame(kBackground);
        // The quad spans y 10.5 to 50.5, so its horizontal edges run along pixel centres. A turn
        // of 0.0001 degrees moves one end of the 60 px width by only about 0.0001 px against the
        // other, enough to tip an edge to either side of those centres.
        Affine toScreen = Affine::translate({32, 20.5f}) * Affine::rotateDegrees(turn);
        Quad q = Quad::fromRect({-30, -10, 60, 40}, toScreen, kRed);
        q.cornerRadius = 10;
        renderer->drawQuad(q);
        // Every row of the middle, and the band between the corners out to both edges.
        for (int y = 11; y < 50; ++y)
            for (int x : {14, 32, 50})
                EXPECT_TRUE(near(at(x, y), kRed)) << turn << ": " << x << "," << y;
        // Columns 7 and 57 pass through the corner patches. The arc at the top left is centred on
        // (12, 20.5) with radius 10, and the middle of pixel (7, 16) is about 6 px from it, so it
        // must be solid.
        for (int y = 16; y < 45; ++y)
            for (int x : {7, 57})
                EXPECT_TRUE(near(at(x, y), kRed)) << turn << ": " << x << "," << y;
        // These rows lie between the corner centres at y 20.5 and 40.5, where the sides are
        // straight, so even the outermost columns, 2 and 61, are full.
        for (int y = 21; y < 40; ++y)
            for (int x : {2, 61})
                EXPECT_TRUE(near(at(x, y), kRed)) << turn << ": " << x << "," << y;
        renderer->endFrame();
    }
}

TEST_F(Drawing, RotatedRoundedRectKeepsItsCornersRound) {
    // After the turn the quad covers x 22 to 42 and y 12 to 52.
    Affine toScreen = Affine::translate({32, 32}) * Affine::rotateDegrees(90);
    Quad q = Quad::fromRect({-20, -10, 40, 20}, toScreen, kRed);
    q.cornerRadius = 8;
    renderer->drawQuad(q);
    // Turned a quarter: 20 wide and 40 tall.
    EXPECT_TRUE(near(at(32, 32), kRed));
    EXPECT_TRUE(near(at(32, 13), kRed));
    // The nearest arc is centred on (30, 20) with radius 8; the middle of this pixel is 6.5 px
    // away on both axes, about 9.2 px in all.
    EXPECT_TRUE(near(at(23, 13), kBackground));  // near a corner
    EXPECT_TRUE(near(at(40, 50), kBackground));
    EXPECT_TRUE(near(at(45, 32), kBackground));  // outside the 20 px width
}

TEST_F(Drawing, ClipsNestAndPopBack) {
    renderer->pushClip({0, 0, 32, 64});
    renderer->pushClip({16, 0, 32, 32});  // meets the first in x 16..32, y 0..32
    renderer->drawQuad(Quad::fromRect({0, 0, 64, 64}, kRed));
    // Only the overlap of both clips is painted, 16 by 32 pixels, although the quad covers the
    // whole frame.
    EXPECT_EQ(inkCount(), 16 * 32);
    EXPECT_TRUE(near(at(20, 10), kRed));
    EXPECT_TRUE(near(at(40, 10), kBackground));
    renderer->popClip();
    renderer->drawQuad(Quad::fromRect({0, 0, 64, 64}, kRed));
    // Popping restores the outer clip rather than removing clipping: the left half is painted and
    // the right half still is not.
    EXPECT_EQ(inkCount(), 32 * 64);
    renderer->popClip();
    renderer->popClip();  // one too many: ignored
    renderer->drawQuad(Quad::fromRect({0, 0, 64, 64}, kRed));
    // The extra pop must leave the clip stack usable, so the last quad reaches the entire frame.
    EXPECT_EQ(inkCount(), 64 * 64);
}

TEST_F(Drawing, OpaqueFillsKeepTheirPlaceAmongBlendsAndClips) {
    renderer->drawQuad(Quad::fromRect({0, 0, 64, 64}, kRed.withAlpha(0.5f)));
    renderer->pushClip({0, 0, 40, 64});
    // An opaque fill between two blends. The clip cuts it at x 40, so it covers x 16 to 39 and y
    // 16 to 47, and it must hide the blend before it while taking the one after it.
    renderer->drawQuad(Quad::fromRect({16, 16, 32, 32}, Color{0, 1, 0, 1}));
    renderer->popClip();
    renderer->drawQuad(Quad::fromRect({0, 0, 64, 32}, kRed.withAlpha(0.5f)));
    struct Case {
        int x, y;
        Color expected;
    };
    // Red at half alpha over blue gives {0.5, 0, 0.5}, and a second coat gives {0.75, 0, 0.25}.
    // Over the green fill the second coat gives {0.5, 0.5, 0}. Green stays pure where only the
    // first blend touched the area, as at (20, 40). The wider tolerance leaves room for rounding
    // in successive blends.
    for (Case c : {Case{8, 8, {0.75f, 0, 0.25f, 1}}, Case{20, 20, {0.5f, 0.5f, 0, 1}},
                   Case{44, 20, {0.75f, 0, 0.25f, 1}}, Case{20, 40, {0, 1, 0, 1}}, Case{39, 47, {0, 1, 0, 1}},
                   Case{40, 40, {0.5f, 0, 0.5f, 1}}, Case{20, 48, {0.5f, 0, 0.5f, 1}}})
        EXPECT_TRUE(near(at(c.x, c.y), c.expected, 3 / 255.0f)) << c.x << "," << c.y;
    // A clear after it all leaves nothing of it, whatever clip was in force.
    renderer->pushClip({0, 0, 8, 8});
    renderer->endFrame();
    renderer->beginFrame(kBackground);
    EXPECT_EQ(inkCount(), 0);
}

TEST_F(Drawing, DisjointClipsDrawNothing) {
    renderer->pushClip({0, 0, 10, 10});
    // The two clips share no pixel. The empty overlap has to stay an empty clip; taken as no clip
    // at all, it would let the quad fill the frame.
    renderer->pushClip({20, 20, 10, 10});
    renderer->drawQuad(Quad::fromRect({0, 0, 64, 64}, kRed));
    EXPECT_EQ(inkCount(), 0);
}

TEST_F(Drawing, BeginFrameClearsAndDropsClips) {
    renderer->drawQuad(Quad::fromRect({0, 0, 64, 64}, kRed));
    // This clip is left pushed on purpose. Were it to survive beginFrame, the clear or the last
    // quad would reach a single pixel only.
    renderer->pushClip({0, 0, 1, 1});
    renderer->endFrame();
    renderer->beginFrame(kBackground);
    EXPECT_EQ(inkCount(), 0);
    renderer->drawQuad(Quad::fromRect({0, 0, 64, 64}, kRed));
    EXPECT_EQ(inkCount(), 64 * 64);
}

TEST_F(Drawing, TexturedQuadShowsItsTexelsTinted) {
    // 2x2: red, green / blue, white.
    std::vector<std::uint8_t> texels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    TextureId texture = renderer->createTexture(2, 2, texels);
    ASSERT_TRUE(texture.valid());
    EXPECT_EQ(renderer->textureSize(texture), (Size{2, 2}));
    renderer->beginFrame(Color::black());
    // White as the quad's colour leaves the texels as they are, because the two are multiplied.
    Quad q = Quad::fromRect({0, 0, 40, 40}, Color::white());
    q.texture = texture;
    renderer->drawQuad(q);
    // Each texel is stretched to 20 px, with centres at 10 and 30. Samples at 5 and 35 lie beyond
    // those centres, where smoothing between neighbours would not mix colours.
    EXPECT_TRUE(near(at(5, 5), Color{1, 0, 0, 1}));
    EXPECT_TRUE(near(at(35, 5), Color{0, 1, 0, 1}));
    EXPECT_TRUE(near(at(5, 35), Color{0, 0, 1, 1}));
    EXPECT_TRUE(near(at(35, 35), Color::white()));
    // Only the top-right texel, tinted half grey.
    q = Quad::fromRect({44, 44, 10, 10}, Color{0.5f, 0.5f, 0.5f, 1});
    q.texture = texture;
    // The part of the texture to show, as x, y, width and height in fractions of its size: the
    // right half of the top half, which is the green texel.
    q.uv = {0.5f, 0, 0.5f, 0.5f};
    renderer->drawQuad(q);
    EXPECT_TRUE(near(at(49, 49), Color{0, 0.5f, 0, 1}, 3.0f / 255));
}

TEST_F(Drawing, BadPixelsMakeNoTexture) {
    LogCounter errors(LogLevel::Error);
    // A 4x4 texture needs 64 bytes and gets 10.
    TextureId texture = renderer->createTexture(4, 4, std::vector<std::uint8_t>(10));
    EXPECT_FALSE(texture.valid());
    EXPECT_EQ(errors.count(), 1);
}

TEST_F(Drawing, MissingTextureIsLoggedOnceAndDrawsNothing) {
    LogCounter errors(LogLevel::Error);
    TextureId first = renderer->loadTexture("Sprites/NoSuchPicture");
    TextureId second = renderer->loadTexture("Sprites/NoSuchPicture");
    EXPECT_FALSE(first.valid());
    // A quad with no texture set is filled with its plain colour. A failed load must stay distinct
    // from that, or the quad below would paint the frame red.
    EXPECT_FALSE(first.isNone());
    EXPECT_EQ(first, second);
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(renderer->textureSize(first), (Size{0, 0}));
    Quad q = Quad::fromRect({0, 0, 64, 64}, kRed);
    q.texture = first;
    renderer->drawQuad(q);
    // An id that the renderer did not hand out in this test must be skipped just like the failed
    // one.
    q.texture = TextureId{12345};
    renderer->drawQuad(q);
    EXPECT_EQ(inkCount(), 0);
}

class Screenshots : public HeadlessFrame {
  protected:
    TempDir dir{"tr-render"};
};

TEST_F(Screenshots, PngReadsBackWithTheFrameSizeAndPixels) {
    renderer->drawQuad(Quad::fromRect({0, 0, 32, 32}, kRed));
    std::vector<std::uint8_t> pixels = renderer->readPixels();
    ASSERT_EQ(pixels.size(), std::size_t(kSide * kSide * 4));
    EXPECT_EQ(pixels[0], 255);                          // red at (0, 0)
    // Pixel (x, y) starts at (y * kSide + x) * 4, and adding 2 picks its blue byte.
    EXPECT_EQ(pixels[(40 * kSide + 40) * 4 + 2], 255);  // blue background at (40, 40)

    // The test does not create the folder "sub", so the save has to.
    fs::path png = dir / "sub" / "frame.png";
    ASSERT_TRUE(saveScreenshot(*renderer, SdlImageEncoder{}, png.string()));
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, kSide);
    EXPECT_EQ(loaded->h, kSide);
    // The loaded surface may use another pixel layout. RGBA32 fixes the byte order as red, green,
    // blue, alpha on any machine, which the indexing below relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[1], 0);
    // Rows are stepped by pitch, since SDL may pad them beyond width * 4 bytes.
    EXPECT_EQ(bytes[40 * rgba->pitch + 40 * 4 + 2], 255);
    // The conversion made a second surface, so both need freeing.
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);

    // And the renderer loads it as a picture by absolute path.
    TextureId texture = renderer->loadTexture(png.string());
    EXPECT_EQ(renderer->textureSize(texture), (Size{kSide, kSide}));
}

TEST_F(Screenshots, UnwritablePathFailsWithALog) {
    LogCounter errors(LogLevel::Error);
    fs::create_directories(dir);
    fs::path blocker = dir / "file";
    {
        std::FILE* f = std::fopen(blocker.c_str(), "w");
        std::fclose(f);
    }
    // The parent of this path is a regular file, so no folder can be made there and the save fails
    // whatever the user's permissions.
    EXPECT_FALSE(saveScreenshot(*renderer, SdlImageEncoder{}, (blocker / "frame.png").string()));
    EXPECT_EQ(errors.count(), 1);
}

TEST(HeadlessRenderer, RefusesAnUnusableSize) {
    LogCounter errors(LogLevel::Error);
    EXPECT_EQ(createHeadlessRenderer(0, 10), nullptr);
    EXPECT_EQ(createHeadlessRenderer(10, -1), nullptr);
    // One error for each refused size.
    EXPECT_EQ(errors.count(), 2);
    auto ok = createHeadlessRenderer(30, 20);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->size(), (Size{30, 20}));
    EXPECT_TRUE(ok->headless());
    // There is no window behind a headless renderer, so its window id is 0.
    EXPECT_EQ(ok->windowId(), 0u);
}

// The headless frame's memory is only written when a frame is drawn: before that it reads as
// transparent black throughout, and the first frame fills it like any other.
TEST(HeadlessRenderer, AFrameNeverDrawnReadsClearAndTheFirstDrawnFrameFillsIt) {
    // A small frame and a large portrait one of 8,294,400 bytes, since the memory must read as
    // zero at either scale.
    for (Size size : {Size{30, 20}, Size{1080, 1920}}) {
        auto renderer = createHeadlessRenderer(size.w, size.h);
        ASSERT_NE(renderer, nullptr);
        // Read before the first beginFrame, so nothing has cleared or painted the frame yet.
        std::vector<std::uint8_t> before = renderer->readPixels();
        ASSERT_EQ(before.size(), std::size_t(size.w) * std::size_t(size.h) * 4);
        EXPECT_TRUE(std::all_of(before.begin(), before.end(), [](std::uint8_t b) { return b == 0; }));
        renderer->beginFrame(Color{0, 0, 1, 1});
        renderer->drawQuad(Quad::fromRect({0, 0, 10, 10}, Color{1, 0, 0, 1}));
        renderer->endFrame();
        EXPECT_TRUE(near(renderer->pixelAt(5, 5), Color{1, 0, 0, 1}));
        // The last pixel shows that the first clear reached the very end of the memory.
        EXPECT_TRUE(near(renderer->pixelAt(size.w - 1, size.h - 1), Color{0, 0, 1, 1}));
    }
}

}  // namespace
}  // namespace tr

namespace tr {
namespace {

// A picture swollen far past the frame and turned (a bursting gift box) covers the frame with its
// own colours and nothing else, at every size and angle.
TEST_F(HeadlessFrame, ASwollenTurnedPictureDrawsOnlyItsOwnPixels) {
    const int side = 16;
    // Starts as transparent black; the loop then sets green and alpha of each texel to 255, making
    // the picture opaque green.
    std::vector<std::uint8_t> green(side * side * 4, 0);
    for (int i = 0; i < side * side; ++i)
        green[size_t(i) * 4 + 1] = green[size_t(i) * 4 + 3] = 255;
    TextureId texture = renderer->createTexture(side, side, green);
    // Half the side in pixels, and the turn. Even the smallest covers the frame: turned by 3
    // degrees, the frame's corners need a reach of about 33.6 px and get 40. At 12000 one texel is
    // 1500 px wide, so nearly all of the quad lies outside the frame.
    const struct { float half, degrees; } cases[] = {{40, 3}, {400, 7}, {4000, -10}, {12000, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.half);
        renderer->beginFrame(kBackground);
        Affine turn = Affine::translate({kSide / 2.0f, kSide / 2.0f}) * Affine::rotateDegrees(c.degrees);
        Quad q = Quad::fromRect({-c.half, -c.half, 2 * c.half, 2 * c.half}, turn, Color::white());
        q.texture = texture;
        renderer->drawQuad(q);
        // Mismatches are counted so that a bad frame gives one failure rather than one for each
        // pixel.
        int wrong = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                wrong += !near(at(x, y), Color{0, 1, 0, 1});
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace tr

namespace tr {
namespace {

// A headless frame resized as a window would be: drawn, read and cleared at each new size, with
// the textures made before still drawing, and back on its first size again.
TEST(HeadlessRenderer, TakesANewSizeAsAResizedWindowDoesAndKeepsItsTextures) {
    auto renderer = createHeadlessRenderer(64, 32);
    ASSERT_NE(renderer, nullptr);
    const std::vector<std::uint8_t> green = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    TextureId texture = renderer->createTexture(2, 2, green);
    const Color blue{0, 0, 1, 1}, red{1, 0, 0, 1};
    // Taller, wider, back to the first size, and then the same size again, which must also
    // succeed.
    for (Size s : {Size{32, 64}, Size{100, 50}, Size{64, 32}, Size{64, 32}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        ASSERT_TRUE(renderer->resizeHeadless(s.w, s.h));
        EXPECT_EQ(renderer->size(), s);
        for (int pass = 0; pass < 2; ++pass) {  // the second frame, the same as the first, is kept
            renderer->beginFrame(blue);
            renderer->drawQuad(Quad::fromRect({0, 0, 4, 4}, red));
            // An 8x8 picture in the bottom-right corner, so its place depends on the new size. The
            // last pixel must be green, and the one at 9 px from the end on both axes, just
            // outside, must still be blue.
            Quad corner = Quad::fromRect({float(s.w - 8), float(s.h - 8), 8, 8}, Color::white());
            corner.texture = texture;
            renderer->drawQuad(corner);
            renderer->endFrame();
            EXPECT_EQ(renderer->readPixels().size(), std::size_t(s.w) * std::size_t(s.h) * 4);
            EXPECT_TRUE(near(renderer->pixelAt(1, 1), red));
            EXPECT_TRUE(near(renderer->pixelAt(s.w / 2, s.h / 2), blue));
            EXPECT_TRUE(near(renderer->pixelAt(s.w - 1, s.h - 1), Color{0, 1, 0, 1}))
                << "the texture made before";
            EXPECT_TRUE(near(renderer->pixelAt(s.w - 9, s.h - 9), blue));
        }
    }
    LogCounter errors(LogLevel::Error);
    EXPECT_FALSE(renderer->resizeHeadless(0, 10));
    // Too large is refused like zero, each with one logged error, and the size set last stays in
    // force.
    EXPECT_FALSE(renderer->resizeHeadless(10, 100000));
    EXPECT_EQ(errors.count(), 2);
    EXPECT_EQ(renderer->size(), (Size{64, 32})) << "a bad size changes nothing";
}

}  // namespace
}  // namespace tr
