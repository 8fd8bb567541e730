/*
 * Creates window renderers under chosen SDL video drivers and checks the result, from a failed
 * creation to pixels read back before and after a frame is shown. The driver is chosen through
 * environment variables, so each test sets them before it creates the renderer, and they are put
 * back when the test ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "HeadlessFrame.h"

namespace tr {
namespace {

// Sets (or clears) an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string, because setenv and unsetenv may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(WindowRenderer, WithoutADisplayThereIsNoWindow) {
    // Naming x11 while DISPLAY is unset leaves SDL no server to connect to, even on a machine with
    // a desktop.
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    ScopedEnv display("DISPLAY", nullptr);
    LogCounter errors(LogLevel::Error);
    EXPECT_EQ(createWindowRenderer("Tap Race", 200, 300), nullptr);
    EXPECT_EQ(errors.count(), 1);
}

TEST(WindowRenderer, InvisibleDriverAskedForByNameGivesAWorkingWindow) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    auto renderer = createWindowRenderer("Tap Race", 120, 90);
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->headless());
    EXPECT_NE(renderer->windowId(), 0u);
    EXPECT_EQ(renderer->size(), (Size{120, 90}));
    EXPECT_EQ(renderer->windowSize(), (Size{120, 90}));
    renderer->beginFrame(Color::black());
    renderer->drawQuad(Quad::fromRect({0, 0, 60, 90}, Color{1, 0, 0, 1}));
    // Read before the frame is shown.
    EXPECT_TRUE(near(renderer->pixelAt(10, 10), Color{1, 0, 0, 1}));
    // The quad covers x from 0 to 60, so x = 100 still shows the clear colour.
    EXPECT_TRUE(near(renderer->pixelAt(100, 10), Color::black()));
    EXPECT_EQ(renderer->readPixels().size(), std::size_t(120 * 90 * 4));
    renderer->endFrame();
    // Shown, and still readable: screenshots taken at the end of a frame see it.
    EXPECT_TRUE(near(renderer->pixelAt(10, 10), Color{1, 0, 0, 1}));
    EXPECT_TRUE(near(renderer->pixelAt(100, 10), Color::black()));
    renderer->beginFrame(Color{0, 0, 1, 1});
    renderer->endFrame();
    EXPECT_TRUE(near(renderer->pixelAt(10, 10), Color{0, 0, 1, 1})) << "the next frame replaces it";
}

}  // namespace
}  // namespace tr
