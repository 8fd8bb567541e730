/*
 * Prepares the rating prompt and handles its two answers. onCreate names the object and settles
 * the text, Show records that the prompt appeared, and both answers play the sound, record a label
 * and hide; only yes also publishes a press and opens the rating page.
 */
#include "sdk/popups/RatePopUp.h"

#include "sdk/core/SAudioHook.h"
#include "sdk/core/SConstant.h"
#include "sdk/core/STrim.h"
#include "sdk/popups/SPopupEvents.h"
#include "sdk/services/SNativeMobile.h"

namespace InHouseSDK {

void RatePopUp::onCreate() {
    gameObject().setName(SConstant::NAME_SDK_RATE_POPUP);
    // The designer's text too: a blank at a line's end would push the centred line aside.
    if (tr::Text* label = lblRate.get())
        label->setText(STrimLines(SPopupEvents::IsEN() ? kTextEN : label->text()));
}

void RatePopUp::Show(const std::any& data) {
    SDKBasePopup::Show(data);
    SPopupEvents::Record("s_rate_show");
}

// Keeps x and y and resets z alone, so the popup's placement on the screen survives.
void RatePopUp::Clear() {
    SDKBasePopup::Clear();
    tr::RectTransform& r = rect();
    tr::Vec3 at = r.localPosition();
    r.setLocalPosition({at.x, at.y, 0});
}

void RatePopUp::OnClickedYesButton() {
    SAudioHook::PlayButton();
    SPopupEvents::Clicked("Rate");
    if (SNativeMobile* native = SPopupEvents::Native("open the rating page")) native->GotoRateAppByUrl();
    SPopupEvents::Record("s_rate_yes");
    Hide();
}

void RatePopUp::OnClickedNoButton() {
    SAudioHook::PlayButton();
    SPopupEvents::Record("s_rate_cancel");
    Hide();
}

}  // namespace InHouseSDK
