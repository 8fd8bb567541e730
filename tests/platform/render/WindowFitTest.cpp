// The size a window opens at on a display too small for the game's size.

#include "platform/render/WindowFit.h"

#include <gtest/gtest.h>

namespace tr {
namespace {

TEST(WindowFit, ASizeThatDoesNotFitIsScaledDownKeepingItsShape) {
    struct Case {
        Size wanted, usable, window;
    } cases[] = {
        {{540, 960}, {1280, 1024}, {540, 960}},     // fits
        {{1280, 1024}, {1280, 1024}, {1280, 1024}},  // fits exactly
        {{1080, 1920}, {1280, 1024}, {576, 1024}},  // too tall
        {{1920, 1080}, {1280, 1024}, {1280, 720}},  // too wide
        {{3000, 4000}, {1280, 1024}, {768, 1024}},  // both, the height sets the scale
        {{4000, 1000}, {1280, 1024}, {1280, 320}},  // both, the width sets the scale
        {{1080, 1920}, {1920, 1050}, {590, 1050}},  // a usable area below a panel: 590.6 rounds down
        {{8192, 16}, {1280, 1024}, {1280, 2}},
        {{16, 8192}, {1280, 1024}, {2, 1024}},
        {{1080, 1920}, {0, 0}, {1080, 1920}},  // no display's area known: as asked
    };
    for (const Case& c : cases) {
        Size got = fitWindowInside(c.wanted, c.usable);
        EXPECT_EQ(got, c.window) << c.wanted.w << "x" << c.wanted.h << " in " << c.usable.w << "x"
                                 << c.usable.h << ": " << got.w << "x" << got.h;
        // The shape is kept to within a pixel.
        EXPECT_NEAR(double(got.w) / got.h, double(c.wanted.w) / c.wanted.h,
                    double(c.wanted.w) / c.wanted.h * (1.0 / got.h + 1.0 / got.w) + 1e-9);
    }
}

}  // namespace
}  // namespace tr
