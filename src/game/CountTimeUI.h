#pragma once
// The countdown before a match: "READY", then the digits down to 1, each with a copy that grows and
// fades, then the callback.

#include <functional>

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

namespace tap_race {

class CountTimeUI : public tr::Component {
  public:
    static constexpr double kReadySeconds = 0.5;
    static constexpr double kStepSeconds = 1.0;
    static constexpr float kEffectScale = 2.5f;
    static constexpr double kEffectShare = 0.9;  // of a step

    tr::Handle<tr::Text> tmpCount;
    tr::Handle<tr::Text> tmpEffect;

    // Counts down from `v` (the game passes 3) and then calls `callback`.
    void Init(int v, std::function<void()> callback);

    static void Describe(tr::ComponentInfo<CountTimeUI>& info);

  private:
    void ShowDigit(int k);
    // Scale 1 and full opacity; the colour is kept.
    static void ResetEffect(tr::Text* effect);
    void SetTexts(const std::string& count, const std::string& effect);
};

}  // namespace tap_race
