#include <gtest/gtest.h>

#include "HeadlessFrame.h"
#include "platform/render/Quad.h"

namespace tr {
namespace {

constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kDim{0, 0, 0, 0.5f};

// Frames drawn one after another, as a running game draws them.
class KeptFrames : public HeadlessFrame {
  protected:
    // A board quad, the dim over all but a strip at the bottom (a banner's), and a "popup" quad
    // above it at `popupX`.
    void drawPopupFrame(Color board, float popupX) {
        renderer->beginFrame(kBackground);
        renderer->drawQuad(Quad::fromRect({0, 0, 32, 64}, board));
        renderer->drawQuad(Quad::fromRect({0, 0, kSide, kSide - 8}, kDim));
        renderer->drawQuad(Quad::fromRect({popupX, 40, 8, 8}, kGreen));
        renderer->endFrame();
    }
    const RendererBase::FrameCounts& counts() { return renderer->frameCounts(); }
};

TEST_F(KeptFrames, AFrameAskedForAgainIsNotDrawnAgainAndShowsTheSame) {
    renderer->endFrame();
    for (int i = 0; i < 3; ++i) {
        renderer->beginFrame(kBackground);
        renderer->drawQuad(Quad::fromRect({10, 10, 20, 20}, kRed));
        renderer->endFrame();
    }
    EXPECT_EQ(counts().kept, 2);
    EXPECT_TRUE(near(at(15, 15), kRed));
    EXPECT_TRUE(near(at(40, 40), kBackground));
    // One quad moved by a pixel: drawn again, the old place cleared.
    renderer->beginFrame(kBackground);
    renderer->drawQuad(Quad::fromRect({11, 10, 20, 20}, kRed));
    renderer->endFrame();
    EXPECT_EQ(counts().kept, 2);
    EXPECT_TRUE(near(at(10, 15), kBackground));
    EXPECT_TRUE(near(at(30, 15), kRed));
}

TEST_F(KeptFrames, TheBoardUnderADimIsKeptWhileOnlyThePopupChanges) {
    renderer->endFrame();
    const Color dimmedRed{0.5f, 0, 0, 1}, dimmedBlue{0, 0, 0.5f, 1};
    struct Step {
        Color board;
        float popupX;
        int boardReused;  // after the step
        Color left, right;
    };
    const Step steps[] = {
        {kRed, 40, 0, dimmedRed, dimmedBlue},  // the board is drawn and kept
        {kRed, 48, 1, dimmedRed, dimmedBlue},  // only the popup moved: the kept board is copied
        {kRed, 50, 2, dimmedRed, dimmedBlue},
        {kGreen, 50, 2, Color{0, 0.5f, 0, 1}, dimmedBlue},  // the board changed: drawn and kept again
        {kGreen, 40, 3, Color{0, 0.5f, 0, 1}, dimmedBlue},
    };
    for (const Step& s : steps) {
        drawPopupFrame(s.board, s.popupX);
        EXPECT_EQ(counts().boardReused, s.boardReused) << s.popupX;
        EXPECT_TRUE(near(at(10, 10), s.left)) << s.popupX;
        EXPECT_TRUE(near(at(50, 10), s.right)) << s.popupX;
        EXPECT_TRUE(near(at(10, 60), s.board)) << s.popupX;  // the strip the dim leaves
        EXPECT_TRUE(near(at(int(s.popupX) + 2, 42), kGreen)) << s.popupX;
        EXPECT_TRUE(near(at(int(s.popupX) - 2, 42), int(s.popupX) - 2 < 32 ? s.left : s.right)) << s.popupX;
    }
}

TEST_F(KeptFrames, NewPixelsInAPictureUnderTheDimAreShown) {
    renderer->endFrame();
    std::vector<std::uint8_t> red = {255, 0, 0, 255}, green = {0, 255, 0, 255};
    TextureId picture = renderer->createTexture(1, 1, red);
    auto frame = [&](float popupX) {
        renderer->beginFrame(kBackground);
        Quad q = Quad::fromRect({0, 0, 32, 64}, Color::white());
        q.texture = picture;
        renderer->drawQuad(q);
        renderer->drawQuad(Quad::fromRect({0, 0, kSide, kSide - 8}, kDim));
        renderer->drawQuad(Quad::fromRect({popupX, 40, 8, 8}, kGreen));
        renderer->endFrame();
    };
    frame(40);
    EXPECT_TRUE(near(at(10, 10), Color{0.5f, 0, 0, 1}));
    ASSERT_TRUE(renderer->updateTexture(picture, 1, 1, green));
    frame(40);  // the same commands as before, over other pixels
    EXPECT_TRUE(near(at(10, 10), Color{0, 0.5f, 0, 1}));
    frame(48);
    EXPECT_TRUE(near(at(10, 10), Color{0, 0.5f, 0, 1}));
}

TEST_F(KeptFrames, FillsThatChangeNoPixelAreLeftOutAndTheRestStillShows) {
    renderer->endFrame();
    const Color board{0.1f, 0.1f, 0.2f, 1};
    renderer->beginFrame(Color::black());
    renderer->drawQuad(Quad::fromRect({0, 0, kSide, kSide}, board));  // covers the clear
    renderer->drawQuad(Quad::fromRect({0, 0, 32, 32}, board));        // over the same colour: nothing
    renderer->drawQuad(Quad::fromRect({4, 4, 24, 24}, kRed));
    renderer->drawQuad(Quad::fromRect({32, 0, 32, 32}, board));  // beside the red: nothing
    renderer->drawQuad(Quad::fromRect({8, 8, 8, 8}, board));     // over the red: drawn
    renderer->drawQuad(Quad::fromRect({40, 40, 8, 8}, kGreen.withAlpha(0.5f)));
    renderer->drawQuad(Quad::fromRect({36, 36, 16, 16}, board));  // over the green: drawn
    renderer->endFrame();
    struct Case {
        int x, y;
        Color expected;
    };
    for (Case c : {Case{2, 2, board}, Case{6, 6, kRed}, Case{10, 10, board}, Case{50, 10, board},
                   Case{44, 44, board}, Case{60, 60, board}})
        EXPECT_TRUE(near(at(c.x, c.y), c.expected)) << c.x << "," << c.y;
}

// The software frame clears only around the opaque fills drawn over it: nothing of the frame before
// shows, beside them, in their rounded corners, or under a fill in the clear's colour.
TEST_F(KeptFrames, NothingOfTheLastFrameShowsAroundOrUnderItsOpaqueFills) {
    renderer->drawQuad(Quad::fromRect({0, 0, kSide, kSide}, kRed));
    renderer->endFrame();
    renderer->beginFrame(kBackground);
    renderer->drawQuad(Quad::fromRect({0, 0, 16, 16}, Color::white().withAlpha(0.5f)));
    Quad zone = Quad::fromRect({8, 8, 48, 48}, kGreen);
    zone.cornerRadius = 12;
    renderer->drawQuad(zone);
    renderer->drawQuad(Quad::fromRect({0, 40, kSide, 24}, kBackground));  // the clear's colour: left out
    renderer->endFrame();
    const Color half{0.5f, 0.5f, 1, 1};
    struct Case {
        int x, y;
        Color expected;
    };
    for (Case c : {Case{2, 2, half}, Case{54, 9, kBackground}, Case{54, 54, kBackground},
                   Case{32, 32, kGreen}, Case{32, 9, kGreen}, Case{60, 32, kBackground},
                   Case{32, 60, kBackground}, Case{2, 50, kBackground}})
        EXPECT_TRUE(near(at(c.x, c.y), c.expected)) << c.x << "," << c.y;
}

TEST_F(KeptFrames, ReadingTheFrameHalfWayDrawsWhatCameBeforeAndAfter) {
    renderer->drawQuad(Quad::fromRect({0, 0, 10, 10}, kRed));
    EXPECT_TRUE(near(at(5, 5), kRed));
    renderer->drawQuad(Quad::fromRect({20, 0, 10, 10}, kGreen));
    EXPECT_TRUE(near(at(25, 5), kGreen));
    renderer->endFrame();
    EXPECT_TRUE(near(at(5, 5), kRed));
}

TEST_F(KeptFrames, DrawingIntoARenderTargetMakesAPicture) {
    TextureId target = renderer->createRenderTarget(16, 16);
    ASSERT_TRUE(target.valid());
    EXPECT_EQ(renderer->textureSize(target), (Size{16, 16}));
    ASSERT_TRUE(renderer->setRenderTarget(target));
    renderer->drawQuad(Quad::fromRect({0, 0, 8, 16}, kRed));  // its left half, in its own pixels
    ASSERT_TRUE(renderer->setRenderTarget(TextureId::none()));
    Quad q = Quad::fromRect({32, 32, 16, 16}, Color::white());
    q.texture = target;
    renderer->drawQuad(q);
    renderer->endFrame();
    EXPECT_TRUE(near(at(34, 40), kRed));
    EXPECT_TRUE(near(at(45, 40), kBackground));  // the target's untouched half is transparent
    EXPECT_TRUE(near(at(4, 4), kBackground));    // nothing of it went into the frame
}

// Pictures drawn in a colour or mirrored are drawn from copies: drawing into one anew shows its new
// pixels in every way it is drawn.
TEST_F(KeptFrames, APictureDrawnIntoAgainShowsItsNewPixelsTintedAndMirrored) {
    TextureId target = renderer->createRenderTarget(16, 16);
    ASSERT_TRUE(target.valid());
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    auto frameWith = [&](Color fill) {
        ASSERT_TRUE(renderer->setRenderTarget(target));
        renderer->drawQuad(Quad::fromRect({0, 0, 16, 16}, fill));
        ASSERT_TRUE(renderer->setRenderTarget(TextureId::none()));
        Quad tinted = Quad::fromRect({0, 0, 16, 16}, grey);
        tinted.texture = target;
        renderer->drawQuad(tinted);
        Quad turned = Quad::fromRect({40, 40, 16, 16}, Color::white());
        turned.corners = {turned.corners[2], turned.corners[3], turned.corners[0], turned.corners[1]};
        turned.texture = target;
        renderer->drawQuad(turned);
        renderer->endFrame();
    };
    for (Color fill : {kRed, kRed, kRed, kGreen, kGreen, kRed}) {
        frameWith(fill);
        EXPECT_TRUE(near(at(8, 8), {fill.r * 0.5f, fill.g * 0.5f, fill.b * 0.5f, 1}));
        EXPECT_TRUE(near(at(48, 48), fill));
        renderer->beginFrame(kBackground);
    }
}

TEST_F(KeptFrames, OnlyRenderTargetsCanBeDrawnInto) {
    TextureId picture = renderer->createTexture(1, 1, {255, 0, 0, 255});
    EXPECT_FALSE(renderer->setRenderTarget(picture));
    EXPECT_FALSE(renderer->setRenderTarget(TextureId::missing()));
    EXPECT_FALSE(renderer->createRenderTarget(0, 10).valid());
    renderer->drawQuad(Quad::fromRect({0, 0, 10, 10}, kRed));
    EXPECT_TRUE(near(at(5, 5), kRed));  // still drawing into the frame
}

}  // namespace
}  // namespace tr
