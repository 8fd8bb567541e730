#pragma once
// A desktop stand-in for a finger: in the frame its key goes down, the centre of its node is touched
// through the event system (down in that frame, up in the next), so whatever is on top there reacts
// as to a touch in the same frame as the key.

#include <string>

#include "platform/engine/Component.h"

namespace tr {

class EventSystem;
class Input;

class KeyTap : public Component {
  public:
    ~KeyTap() override;
    // A key name as Input spells it: "a", "space", "return".
    const std::string& key() const { return key_; }
    void setKey(std::string key);
    // Only while a touch at the centre would reach this node (not under a popup, not hidden):
    // for a popup's main button, whose key must not tap what lies there once it has gone.
    bool onlyWhenOnTop() const { return onlyWhenOnTop_; }
    void setOnlyWhenOnTop(bool on) { onlyWhenOnTop_ = on; }

    // Touches for every enabled key tap of ENGINE whose key went down in INPUT's current frame; the
    // UI system calls it once the frame's input has begun and before it is dispatched.
    static void touchForPressedKeys(Engine& engine, Input& input, EventSystem& events);

  protected:
    void onEnable() override;
    void onDisable() override;
    // Whether a press of the key touches now; the node's centre is in the event system's space.
    virtual bool wantsTouch(const EventSystem& /*events*/) const { return true; }

  private:
    std::string key_;
    bool onlyWhenOnTop_ = false;
};

}  // namespace tr
