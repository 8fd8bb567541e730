#include "platform/ui/FpsDisplay.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"

namespace tr {

void FpsDisplay::onUpdate() {
    // Real frame time: a paused game still shows how fast it draws.
    double now = engine().time().realTime();
    if (lastReal_ >= 0) elapsed_ += now - lastReal_;
    lastReal_ = now;
    ++frames_;
    if (elapsed_ < kInterval) return;
    fps_ = frames_ / elapsed_;
    double ms = elapsed_ * 1000.0 / frames_;
    elapsed_ = 0;
    frames_ = 0;
    if (!text_) return;
    // Whole numbers only: the C locale may not write a decimal point.
    long tenths = std::lround(ms * 10);
    char line[64];
    std::snprintf(line, sizeof line, "%ld FPS  %ld.%ld ms", std::lround(fps_), tenths / 10, tenths % 10);
    text_->setText(line);
}

}  // namespace tr
