/*
 * Shows the forced update notice and sends the player to the update address. Show copies the
 * configuration section into `data`, and the download button reads it from there, so Show has to
 * come before a press can open anything. The address is cleaned and checked only at the press,
 * before it reaches the platform's URL opener.
 */
#include "sdk/popups/ForceDialog.h"

#include "platform/engine/Log.h"
#include "platform/services/NativeServices.h"
#include "platform/services/UrlOpener.h"
#include "sdk/core/SAudioHook.h"
#include "sdk/core/SConstant.h"
#include "sdk/core/STrim.h"
#include "sdk/popups/SPopupEvents.h"
#include "sdk/services/SNativeMobile.h"

namespace InHouseSDK {

void ForceDialog::onCreate() {
    gameObject().setName(SConstant::NAME_SDK_FOCRE_POPUP);
    if (tr::Button* button = btnDownload.get()) {
        tr::Handle<ForceDialog> self(this);
        button->onClick().addListener(
            [self] {
                if (ForceDialog* dialog = self.get()) dialog->OnDownloadButton();
            },
            "ForceDialog.OnDownloadButton");
    }
    // The designer's text too: a blank at a line's end would push the centred line aside.
    if (tr::Text* label = lblContent.get())
        label->setText(STrimLines(SPopupEvents::IsEN() ? kTextEN : label->text()));
}

void ForceDialog::Show(const std::any& value) {
    SDKBasePopup::Show(value);
    // Cleared first, so a value of the wrong type cannot leave an earlier address behind.
    data.reset();
    // any_cast matches the exact type only, so the model, a pointer and a const pointer each need
    // a branch. The model is copied, so the caller's may go away afterwards; a null pointer leaves
    // `data` empty.
    if (auto* model = std::any_cast<ForceUpdateModel>(&value))
        data = *model;
    else if (auto* pointer = std::any_cast<ForceUpdateModel*>(&value); pointer && *pointer)
        data = **pointer;
    else if (auto* constPointer = std::any_cast<const ForceUpdateModel*>(&value);
             constPointer && *constPointer)
        data = **constPointer;
    if (!data || STrim(data->AppUrl).empty()) {
        tr::Log::warning("ForceDialog: no update address to open; the dialog is not shown");
        Hide();
    }
    SPopupEvents::Record("s_force_show");
}

void ForceDialog::OnDownloadButton() {
    SAudioHook::PlayButton();
    if (!data) return;
    // Counts the press, whether or not the address can then be opened.
    SPopupEvents::Record("s_force_download");
    std::string url = SNativeMobile::SanitizeLinkUrl(data->AppUrl);
    // An empty result means the address was refused; nothing is opened.
    if (url.empty()) {
        tr::Log::error("ForceDialog: the update address is not a web or store link, not opened: \"" +
                       data->AppUrl + "\"");
        return;
    }
    tr::NativeServices* services = tr::NativeServices::current();
    if (!services) {
        tr::Log::warning("ForceDialog: no URL opener to open " + url);
        return;
    }
    services->urlOpener().open(url);
}

}  // namespace InHouseSDK
