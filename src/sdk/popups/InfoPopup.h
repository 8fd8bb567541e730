#pragma once
// The about popup: fan page, feedback, more games, and a play button, the only one that closes it.
// It names itself SDK_INFO_POPUP and binds its four buttons itself.

#include "platform/ui/Button.h"
#include "sdk/core/SDKBasePopup.h"

namespace InHouseSDK {

class InfoPopup : public SDKBasePopup {
  public:
    // Designer-set.
    tr::Handle<tr::Button> btnFanpage, btnMore, btnFeedback, btnPlay;

    void Show(const std::any& data) override;

    void OnButtonFanpage();
    void OnButtonFeedback();
    void OnButtonMore();
    void OnButtonPlay();

    static void Describe(tr::ComponentInfo<InfoPopup>& info) {
        info.base<SDKBasePopup>();
        info.field("btnFanpage", &InfoPopup::btnFanpage);
        info.field("btnMore", &InfoPopup::btnMore);
        info.field("btnFeedback", &InfoPopup::btnFeedback);
        info.field("btnPlay", &InfoPopup::btnPlay);
    }

  protected:
    void onCreate() override;
};

}  // namespace InHouseSDK
