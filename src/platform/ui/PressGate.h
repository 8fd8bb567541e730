#pragma once
// Keeps presses off a view that has only just appeared: a touch that begins on the node's subtree
// before the gate opens is swallowed whole, so it never clicks there nor reaches what lies below.

#include "platform/engine/Component.h"

namespace tr {

class GameObject;

class PressGate : public Component {
  public:
    // A finger needs this long to lift after a tap that opened something new.
    static constexpr double kSettleSeconds = 0.35;

    // Presses that begin during the next `seconds` of real time are swallowed.
    void closeFor(double seconds);
    bool isOpen() const;

    // False when an enabled gate on `node` or above is closed.
    static bool allowsPressOn(const GameObject& node);

  private:
    double opensAt_ = 0;
};

}  // namespace tr
