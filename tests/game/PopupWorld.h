#pragma once
// The game world with what the popup tests press and read: taps on a node's centre (several fingers
// in one frame if asked), the analytics labels published on the framework's bus, the one-shot
// sounds played, and a clock that counts frames from a chosen moment.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/bus/SListenerManager.h"
#include "game/GameWorld.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/ui/PressGate.h"

namespace tap_race::testing {

// Every ANALYTIS_RECORD label published while it is subscribed.
struct LabelLog {
    std::vector<std::string> labels;
    void OnRecord(const InHouseSDK::Payload& v) {
        if (auto* text = std::get_if<std::string>(&v)) labels.push_back(*text);
    }
};

struct PopupWorld : GameWorld {
    LabelLog log;
    long mark = 0;  // the frame that counts as t = 0

    explicit PopupWorld(const std::function<void(tr::Prefs&)>& seed = {}, int width = 540, int height = 960)
        : GameWorld(seed, width, height) {
        InHouseSDK::SListenerManager::Instance()->Register(InHouseSDK::SListenType::ANALYTIS_RECORD,
                                                           {&log, &LabelLog::OnRecord});
    }
    ~PopupWorld() {
        if (auto* bus = InHouseSDK::SListenerManager::Instance())
            bus->Unregister(InHouseSDK::SListenType::ANALYTIS_RECORD, {&log, &LabelLog::OnRecord});
    }

    // A start after the first: the tutorial has been shown, so the setup popup opens.
    static void NotFirstStart(tr::Prefs& p) { p.setInt("PLAY_PREF_TUTORIAL", 1); }

    // Once the node's popup has settled in and takes presses (as a player waits for it), fingers
    // touch the node's centre in the next frame and lift in the one after; both frames run.
    void press(const tr::GameObject& node, int fingers = 1) {
        for (int i = 0; i < 180 && !tr::PressGate::allowsPressOn(node); ++i)
            step();
        tr::Vec2 at = ui.events().screenCentre(node);
        for (int i = 0; i < fingers; ++i)
            ui.input().tap({at.x + float(4 * i), at.y});
        step(2);
    }
    void press(const tr::Component& c, int fingers = 1) { press(c.gameObject(), fingers); }

    // Steps until `ready` holds (at most `limit` frames) and makes that frame t = 0.
    template <class F>
    bool stepUntil(F ready, int limit = 600) {
        for (int i = 0; i < limit && !ready(); ++i)
            step();
        mark = framesSinceStart;
        return ready();
    }
    // Runs to `t` seconds after the mark.
    void at(double t) {
        long target = mark + std::lround(t * 60);
        while (framesSinceStart < target)
            step();
    }

    // One-shot sounds played so far whose clip path contains `part`.
    int sounds(const std::string& part) {
        int n = 0;
        for (const tr::AudioEvent& e : dynamic_cast<tr::RecordingAudio&>(engine.audio()).events())
            if (e.kind == tr::AudioEventKind::OneShot && e.clip.find(part) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace tap_race::testing
