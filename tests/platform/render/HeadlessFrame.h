#pragma once
// A headless renderer for tests, with helpers to look at what it drew.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Log.h"
#include "platform/render/SdlRenderer.h"

namespace tr {

inline bool near(Color a, Color b, float tolerance = 2.5f / 255.0f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance && std::fabs(a.a - b.a) <= tolerance;
}

// Counts log lines of one level while alive.
class LogCounter {
  public:
    explicit LogCounter(LogLevel level) {
        id_ = Log::addSink([this, level](LogLevel l, const std::string&) {
            if (l == level) ++count_;
        });
    }
    ~LogCounter() { Log::removeSink(id_); }
    int count() const { return count_; }

  private:
    int id_ = 0;
    int count_ = 0;
};

class HeadlessFrame : public ::testing::Test {
  protected:
    static constexpr int kSide = 64;
    static constexpr Color kBackground{0, 0, 1, 1};
    static constexpr Color kRed{1, 0, 0, 1};

    void SetUp() override {
        renderer = createHeadlessRenderer(kSide, kSide);
        ASSERT_NE(renderer, nullptr);
        renderer->beginFrame(kBackground);
    }

    Color at(int x, int y) { return renderer->pixelAt(x, y); }

    // Pixels in the frame that differ from the background.
    int inkCount(const std::function<bool(int, int)>& where = {}) {
        int count = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if ((!where || where(x, y)) && !near(at(x, y), kBackground)) ++count;
        return count;
    }

    std::unique_ptr<SdlRenderer> renderer;
};

}  // namespace tr
