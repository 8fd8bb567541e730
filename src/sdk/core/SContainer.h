#pragma once
// The framework's UI layer: the full-screen node under which the framework manager places its
// popups and the toast. It names itself SDK_CONTAINER.

#include "sdk/core/SBaseElement.h"

namespace InHouseSDK {

class SContainer : public SBaseElement {
  public:
    // Fills its parent; a layer that is not a canvas of its own takes the reference size of the
    // scene's scale-with-screen-size scaler, when there is one.
    void Init() override;
    void Show(const std::any&) override {}
    void Hide() override {}
    void Clear() override {}

  protected:
    void onCreate() override;
};

}  // namespace InHouseSDK
