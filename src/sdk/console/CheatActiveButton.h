#pragma once
// The hidden activation area: holding a finger on it for five seconds of game time brings up the
// floating console button. Does nothing in builds without the console.

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"
#include "platform/ui/PointerHandler.h"

namespace InHouseSDK {

class CheatActiveButton : public tr::Component, public tr::PointerHandler {
  public:
    bool isHoldDown = false;
    static constexpr float TIME_TO_ACTIVE = 5.0f;
    float cacheTime = 0;

    void Reset();
    void ActiveCheatButton();

    void onPointerDown(const tr::PointerEvent& e) override;
    void onPointerUp(const tr::PointerEvent& e) override;

    static void Describe(tr::ComponentInfo<CheatActiveButton>&) {}

  protected:
    void onCreate() override { Reset(); }
    void onUpdate() override;
    // A held finger does not survive the app going to the background.
    void onPause(bool paused) override {
        if (paused) Reset();
    }
    void onDisable() override { Reset(); }
};

}  // namespace InHouseSDK
