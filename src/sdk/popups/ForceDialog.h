#pragma once
// The force-update dialog shown instead of everything else when the configuration demands an
// update: its only button opens the update address, and nothing closes it, the back key neither.
// It names itself SDK_FOCRE_POPUP and writes its English text itself.

#include <optional>

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "sdk/core/SDKBasePopup.h"
#include "sdk/core/model/ForceUpdateModel.h"

namespace InHouseSDK {

class ForceDialog : public SDKBasePopup {
  public:
    static constexpr const char* kTextEN =
        "There is a newer version available \nfor download!\nPlease update the app \n by visiting the store.";

    // Designer-set.
    tr::Handle<tr::Button> btnDownload;
    tr::Handle<tr::Text> lblContent;
    // The section given to Show; none when it was not a ForceUpdateModel.
    std::optional<ForceUpdateModel> data;

    // Takes a ForceUpdateModel (or a pointer to one); without a usable address it hides at once.
    void Show(const std::any& value) override;
    // Opens the address; the dialog stays.
    void OnDownloadButton();

    static void Describe(tr::ComponentInfo<ForceDialog>& info) {
        info.base<SDKBasePopup>();
        info.field("btnDownload", &ForceDialog::btnDownload);
        info.field("lblContent", &ForceDialog::lblContent);
    }

  protected:
    void onCreate() override;
};

}  // namespace InHouseSDK
