#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "HeadlessFrame.h"
#include "platform/render/Quad.h"

namespace tr {
namespace {

// Rounded buttons of a popup over a dim, on a phone-sized headless frame: the corner pictures and
// the band between them must meet without a seam wherever the layout puts them.
class RoundedFills : public ::testing::Test {
  protected:
    static constexpr int kWidth = 540, kHeight = 960;
    static constexpr Color kPanel{0.23f, 0.21f, 0.45f, 1};
    static constexpr Color kDim{0, 0, 0, 0.35f};

    void SetUp() override {
        renderer = createHeadlessRenderer(kWidth, kHeight);
        ASSERT_NE(renderer, nullptr);
    }

    // How far the pixel's centre lies outside the rounded rectangle (negative inside).
    static float distanceOutside(const Rect& r, float radius, int x, int y) {
        float px = float(x) + 0.5f, py = float(y) + 0.5f;
        float cx = std::clamp(px, r.x + radius, r.x + r.w - radius);
        float cy = std::clamp(py, r.y + radius, r.y + r.h - radius);
        return std::hypot(px - cx, py - cy) - radius;
    }

    static int brightness(const std::uint8_t* p) { return p[0] + p[1] + p[2]; }
    static int brightness(Color c) {
        return int(std::lround(c.r * 255)) + int(std::lround(c.g * 255)) + int(std::lround(c.b * 255));
    }

    std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(RoundedFills, CornersAndBandMeetWithoutASeamOverADim) {
    const Color yellow{1, 0.82f, 0.4f, 1}, slate{0.23f, 0.21f, 0.4f, 1};
    struct Case {
        Rect box;
        float radius;
        Color fill;
    };
    // The setup's rows (players, lengths, play, the bottom row) and shapes between them, at whole
    // and half pixels.
    const Case cases[] = {
        {{60, 267.5f, 130, 95}, 20, yellow},       {{205, 267.5f, 130, 95}, 20, slate},
        {{350, 267.5f, 130, 95}, 20, slate},       {{53.5f, 407.5f, 100, 85}, 20, yellow},
        {{386.5f, 407.5f, 100, 85}, 20, slate},    {{95, 515, 350, 95}, 47.5f, yellow},
        {{50, 657.5f, 101.75f, 80}, 20, slate},    {{162.75f, 657.5f, 101.75f, 80}, 20, slate},
        {{275.5f, 657.5f, 101.75f, 80}, 20, yellow}, {{388.25f, 657.5f, 101.75f, 80}, 20, yellow},
        {{30, 92.5f, 480, 700}, 32, slate},        {{17.25f, 830.75f, 211.5f, 61}, 12.5f, yellow},
        {{301.5f, 31.5f, 77, 33}, 8, slate},
    };
    for (const Case& c : cases) {
        renderer->beginFrame(kPanel);
        renderer->drawQuad(Quad::fromRect({0, 0, float(kWidth), float(kHeight)}, kDim));
        Quad button = Quad::fromRect(c.box, c.fill);
        button.cornerRadius = c.radius;
        renderer->drawQuad(button);
        std::vector<std::uint8_t> pixels = renderer->readPixels();
        ASSERT_EQ(pixels.size(), std::size_t(kWidth) * kHeight * 4);
        const std::uint8_t* dimmed = &pixels[0];  // the frame's corner is only the dim
        const int darkest = std::min(brightness(c.fill), brightness(dimmed));
        // A pixel well inside is all fill, one as far outside all dim, and nothing on the rim is
        // darker than both. The margin: a pixel's half diagonal, edges rounded to whole pixels and
        // a corner picture stretched by up to a pixel to its patch.
        constexpr float kMargin = 2.0f;
        int wrongInside = 0, wrongOutside = 0, darker = 0;
        std::ostringstream first;
        for (int y = int(c.box.y) - 3; y < int(c.box.y + c.box.h) + 3; ++y)
            for (int x = int(c.box.x) - 3; x < int(c.box.x + c.box.w) + 3; ++x) {
                const std::uint8_t* p = &pixels[(std::size_t(y) * kWidth + std::size_t(x)) * 4];
                Color seen{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
                float d = distanceOutside(c.box, c.radius, x, y);
                bool bad = false;
                if (d <= -kMargin && !near(seen, c.fill)) bad = true, ++wrongInside;
                if (d >= kMargin && !std::equal(p, p + 3, dimmed)) bad = true, ++wrongOutside;
                if (brightness(p) < darkest - 3) bad = true, ++darker;
                if (bad && first.tellp() == 0) first << " first at " << x << "," << y;
            }
        std::ostringstream what;
        what << "box " << c.box.x << "," << c.box.y << " " << c.box.w << "x" << c.box.h << " radius "
             << c.radius << first.str();
        EXPECT_EQ(wrongInside, 0) << what.str();
        EXPECT_EQ(wrongOutside, 0) << what.str();
        EXPECT_EQ(darker, 0) << what.str();
    }
}

}  // namespace
}  // namespace tr
