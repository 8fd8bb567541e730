#pragma once
// A desktop key for one tap zone. It taps the zone's centre like a finger would, but only while the
// zone itself would take that touch, so a key never presses a popup's control lying over the board.

#include "platform/ui/KeyTap.h"

namespace tap_race {

class ZoneKeyTap : public tr::KeyTap {
  protected:
    bool wantsTouch(const tr::EventSystem& events) const override;
};

}  // namespace tap_race
