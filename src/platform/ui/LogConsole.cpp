/*
 * Gathers log lines through a sink and shows a window of them in a label. The sink appends to a
 * locked buffer shared with the console and raises a flag; the frame update rebuilds the label's
 * string only when that flag is up or the scroll position has moved. Drags and wheel turns reach
 * the label through that position alone.
 */
#include "platform/ui/LogConsole.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/ui/Text.h"

namespace tr {

void LogConsole::onCreate() {
    // The sink keeps only a weak reference, so a line that arrives after the buffer is gone is
    // dropped.
    std::weak_ptr<Lines> weak = lines_;
    // A tester opens the view to read the log: it hears informational lines even while the
    // platform log is switched off.
    sink_ = Log::addSink(
        [weak](LogLevel level, const std::string& line) {
            std::shared_ptr<Lines> lines = weak.lock();
            if (!lines) return;
            std::lock_guard guard(lines->lock);
            const char* tag = level == LogLevel::Error ? "[E] " : level == LogLevel::Warning ? "[W] " : "";
            lines->lines.push_back(tag + line);
            while (lines->lines.size() > kMaxLines)
                lines->lines.pop_front();
            lines->changed = true;
        },
        Log::SinkHears::Everything);
}

void LogConsole::onDestroy() {
    Log::removeSink(sink_);
}

size_t LogConsole::lineCount() const {
    std::lock_guard guard(lines_->lock);
    return lines_->lines.size();
}

void LogConsole::onDrag(const PointerEvent& e) {
    dragCarry_ += e.delta.y;
    // The cast drops the fraction, which stays in the carry: at a line height of 30, a drag of 70
    // moves two lines and keeps 10.
    int steps = int(dragCarry_ / lineHeight_);
    if (steps == 0) return;
    dragCarry_ -= float(steps) * lineHeight_;
    // Dragging down brings older lines into view.
    scrollBackBy(-steps);
}

void LogConsole::onScroll(const PointerEvent& e) {
    constexpr float kLinesPerNotch = 3;
    scrollBackBy(int(std::lround(e.scroll.y * kLinesPerNotch)));
}

void LogConsole::scrollBackBy(int lines) {
    // `lineCount()` takes the buffer's lock, which is not recursive, so the caller must not hold
    // it.
    int most = std::max(0, int(lineCount()) - visibleLines_);
    scrollBack_ = std::clamp(scrollBack_ + lines, 0, most);
}

void LogConsole::onUpdate() {
    std::lock_guard guard(lines_->lock);
    if (!text_ || (!lines_->changed && shownScroll_ == scrollBack_)) return;
    lines_->changed = false;
    shownScroll_ = scrollBack_;
    const auto& all = lines_->lines;
    // With 100 lines, 18 visible and 10 scrolled back, this shows indices 72 to 89.
    int end = std::max(0, int(all.size()) - scrollBack_);
    int begin = std::max(0, end - visibleLines_);
    std::string shown;
    for (int i = begin; i < end; ++i) {
        if (!shown.empty()) shown += '\n';
        shown += all[size_t(i)];
    }
    text_->setText(shown);
}

}  // namespace tr
