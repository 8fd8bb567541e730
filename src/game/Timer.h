#pragma once
// The match clock: counts the seconds of a match down on its label, flashes between its two colours
// in the last seconds, ends on "0" in the warning colour and then times the match out.

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/Text.h"

namespace tap_race {

class Timer : public tr::Component {
  public:
    static constexpr int kMinHighlight = 4;
    static constexpr int kMaxHighlight = 10;
    static constexpr float kHighlightShare = 0.35f;

    tr::Handle<tr::Text> tmpTime;
    tr::Color normalClr = tr::Color::white();
    tr::Color highlightClr{1, 0.2f, 0.2f, 1};

    // Runs `dt` whole seconds, then calls LevelManager::TimeOut.
    void StartCounter(float dt);
    // Values below this flash: a third of the match, 4 to 10.
    static int HighlightCount(float dt);

    static void Describe(tr::ComponentInfo<Timer>& info);

  private:
    void ShowValue(int v, int highlightCount);
};

}  // namespace tap_race
