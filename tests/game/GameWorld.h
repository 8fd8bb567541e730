#pragma once
// The game on a headless engine: every component registered, the main scene loaded over a store the
// test may fill first, and shorthands for a match run in fixed 1/60 s frames.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "foundation/FoundationComponents.h"
#include "game/GameComponents.h"
#include "game/LevelManager.h"
#include "game/ScreenMain.h"
#include "platform/DesktopEngine.h"
#include "platform/assets/PlatformComponents.h"
#include "platform/assets/Templates.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiSystem.h"
#include "sdk/console/ConsoleComponents.h"
#include "ui/UIManager.h"
#include "ui/UiComponents.h"

namespace tap_race::testing {

inline void registerEverything(tr::ComponentRegistry& registry) {
    tr::registerPlatformComponents(registry);
    InHouseSDK::registerFoundationComponents(registry);
    registerUiComponents(registry);
    InHouseSDK::registerConsoleComponents(registry);
    registerGameComponents(registry);
}

struct GameWorld {
    tr::DesktopEngine engine;
    tr::UiSystem ui{engine};
    long framesSinceStart = 0;

    // `seed` writes the store before the scene starts, as an earlier run would have; `setup` may put
    // other services in first.
    explicit GameWorld(const std::function<void(tr::Prefs&)>& seed = {}, int width = 540, int height = 960,
                       const std::function<void(tr::Engine&)>& setup = {})
        : engine(tr::EngineSettings{true, 1, width, height}) {
        registerEverything(engine.components());
        if (seed) seed(engine.prefs());
        if (setup) setup(engine);
        tr::TemplateResult loaded = engine.templates().instantiate("Scenes/Main");
        EXPECT_TRUE(loaded) << loaded.error;
        engine.step();  // the first frame: the start-up decision
        // The framework may open a games-service sign-in over everything; the back key closes it.
        ui.input().pressKey("escape");
        engine.step();
        engine.step();
    }

    LevelManager& level() { return *LevelManager::Instance(); }
    UIManager& uiManager() { return *UIManager::Instance(); }
    ScreenMain* screen() { return uiManager().GetExistScreen<ScreenMain>(); }

    void startMatch(int players, int seconds) {
        level().PlayerNumb = players;
        level().DurationTime = seconds;
        level().StartGame();
        framesSinceStart = 0;
    }
    // Runs frames until the match's own time (0 in the frame its countdown began) reaches `t`.
    void runTo(double t) {
        long target = std::lround(t * 60) + 1;
        while (framesSinceStart < target) {
            engine.step();
            ++framesSinceStart;
        }
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.step();
            ++framesSinceStart;
        }
    }

    // The zones of the layout in play, in player order.
    const UserAreaList& zones() {
        static const UserAreaList kNone;
        Area* area = screen() ? screen()->CurArea() : nullptr;
        return area ? area->Users() : kNone;
    }
    // A finger on the zone's centre in the next frame, lifted the frame after.
    void tapZone(int id) { ui.input().tap(ui.events().screenCentre(zones().at(size_t(id))->gameObject())); }
    int score(int id) { return zones().at(size_t(id))->Data()->Score; }
    std::string counterText(int id) { return zones().at(size_t(id))->tmpCounter->text(); }
};

}  // namespace tap_race::testing
