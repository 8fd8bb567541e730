#pragma once
// Sizes its node's picture to cover the whole UI canvas with a margin, keeping the aspect ratio of
// the canvas's design resolution. The canvas is the root canvas above the node, with its scaler.

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"

namespace InHouseSDK {

class FullScreenImage : public tr::Component {
  public:
    static constexpr float kDefaultOffset = 70;

    // Margin in canvas units added to the canvas's width and height.
    float offset = kDefaultOffset;

    static void Describe(tr::ComponentInfo<FullScreenImage>& info);

  protected:
    void onStart() override;
};

}  // namespace InHouseSDK
