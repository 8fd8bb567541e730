#pragma once
// An in-game view of the log: the last few hundred lines, newest at the bottom; dragging up and
// down scrolls back through them.

#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/PointerHandler.h"

namespace tr {

class Text;

class LogConsole : public Component, public PointerHandler {
  public:
    static constexpr size_t kMaxLines = 300;

    void setText(Text* text) { text_ = text; }
    void setVisibleLines(int n) { visibleLines_ = n > 0 ? n : 1; }
    void setLineHeight(float h) { lineHeight_ = h > 1 ? h : 1; }
    // Lines from the newest end that the view is scrolled back.
    int scrollBack() const { return scrollBack_; }
    size_t lineCount() const;
    void onDrag(const PointerEvent& e) override;
    // The wheel scrolls it too: one notch, three lines.
    void onScroll(const PointerEvent& e) override;
    bool scrollsContent() const override { return true; }
    bool dragsItself() const override { return true; }

  protected:
    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;

  private:
    void scrollBackBy(int lines);

    struct Lines {
        std::mutex lock;
        std::deque<std::string> lines;
        bool changed = false;
    };
    std::shared_ptr<Lines> lines_ = std::make_shared<Lines>();  // the sink may outlive a frame
    Text* text_ = nullptr;
    int sink_ = 0;
    int visibleLines_ = 18;
    float lineHeight_ = 30;
    float dragCarry_ = 0;
    int scrollBack_ = 0;
    int shownScroll_ = -1;
};

}  // namespace tr
