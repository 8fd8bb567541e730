#pragma once
// A desktop key for one tap zone. It taps the zone's centre like a finger would, but only while the
// zone itself would take that touch, so a key never presses a popup's control lying over the board.
// On a wide screen, where the zones stand side by side, a zone may take another key so the keys run
// across the keyboard in the zones' order and players sitting side by side never cross hands.

#include <optional>
#include <string>

#include "platform/ui/KeyTap.h"

namespace tap_race {

class ZoneKeyTap : public tr::KeyTap {
  public:
    // Designer-set, optional: the key on a wide screen (the zone keeps its own without one).
    void setWideKey(std::string key) { wideKey_ = std::move(key); }
    // Takes the wide or the tall key; the tall one is the key the zone had the first time.
    void Apply(bool wide);

  protected:
    bool wantsTouch(const tr::EventSystem& events) const override;

  private:
    std::optional<std::string> tallKey_, wideKey_;
};

}  // namespace tap_race
