#pragma once
// A desktop stand-in for a finger: when its key goes down, the centre of its node is tapped through
// the event system (down now, up a frame later), so whatever is on top there reacts as to a touch.

#include <string>

#include "platform/engine/Component.h"

namespace tr {

class KeyTap : public Component {
  public:
    // A key name as Input spells it: "a", "space", "return".
    const std::string& key() const { return key_; }
    void setKey(std::string key);

  protected:
    void onUpdate() override;

  private:
    std::string key_;
};

}  // namespace tr
