#pragma once
// Asks the player to rate the app; its yes button opens the store's rating page. It names itself
// SDK_RATE_POPUP and writes its English prompt itself (the Vietnamese one comes with "-vn").

#include "platform/ui/Text.h"
#include "sdk/core/SDKBasePopup.h"

namespace InHouseSDK {

class RatePopUp : public SDKBasePopup {
  public:
    static constexpr const char* kTextEN =
        "If you love our game, \nplease take a moment to rate it.\nThank your support ^^";

    // The prompt (designer-set).
    tr::Handle<tr::Text> lblRate;

    void Show(const std::any& data) override;
    // Also puts the popup back at depth 0.
    void Clear() override;

    // Sound, the "Rate" press, the store's rating page (which marks the app rated), the label, hide.
    void OnClickedYesButton();
    void OnClickedNoButton();

    static void Describe(tr::ComponentInfo<RatePopUp>& info) {
        info.base<SDKBasePopup>();
        info.field("lblRate", &RatePopUp::lblRate);
        info.handler("OnClickedYesButton", &RatePopUp::OnClickedYesButton);
        info.handler("OnClickedNoButton", &RatePopUp::OnClickedNoButton);
    }

  protected:
    void onCreate() override;
};

}  // namespace InHouseSDK
