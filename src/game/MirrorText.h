#pragma once
// A label that repeats another one every frame (text, colour and opacity, scale), for the copy of a
// middle text turned to face the other end of the board. While its source is hidden it shows
// nothing, so the copy never outlives what it copies.

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

namespace tap_race {

class MirrorText : public tr::Component {
  public:
    // Designer-set: the label to repeat.
    tr::Handle<tr::Text> source;

    // Takes the source's look now; also runs once a frame after the tweens.
    void Follow();

    static void Describe(tr::ComponentInfo<MirrorText>& info);

  protected:
    void onCreate() override;
    void onDestroy() override;

  private:
    int hook_ = -1;
};

}  // namespace tap_race
