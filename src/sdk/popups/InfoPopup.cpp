/*
 * Wires the about popup's four buttons and turns each press into its effects. The fan page,
 * feedback and more buttons share one path: play the sound, publish the press through
 * SPopupEvents, ask it for the native services to open the page, then record an analytics label;
 * the popup stays open. The play button only plays the sound and hides. Listeners are attached
 * once, in onCreate, so the button fields must be set before then.
 */
#include "sdk/popups/InfoPopup.h"

#include "sdk/core/SAudioHook.h"
#include "sdk/core/SConstant.h"
#include "sdk/popups/SPopupEvents.h"
#include "sdk/services/SNativeMobile.h"

namespace InHouseSDK {

namespace {

// Does nothing for a button the designer left out. The listener holds a handle instead of a
// pointer and resolves it at click time, so a click that outlives the popup is ignored.
void bind(tr::Handle<tr::Button>& button, InfoPopup& popup, void (InfoPopup::*method)(), const char* label) {
    tr::Button* b = button.get();
    if (!b) return;
    tr::Handle<InfoPopup> self(&popup);
    b->onClick().addListener(
        [self, method] {
            if (InfoPopup* p = self.get()) (p->*method)();
        },
        label);
}

}  // namespace

void InfoPopup::onCreate() {
    gameObject().setName(SConstant::NAME_SDK_INFO_POPUP);
    bind(btnPlay, *this, &InfoPopup::OnButtonPlay, "InfoPopup.OnButtonPlay");
    bind(btnMore, *this, &InfoPopup::OnButtonMore, "InfoPopup.OnButtonMore");
    bind(btnFeedback, *this, &InfoPopup::OnButtonFeedback, "InfoPopup.OnButtonFeedback");
    bind(btnFanpage, *this, &InfoPopup::OnButtonFanpage, "InfoPopup.OnButtonFanpage");
}

void InfoPopup::Show(const std::any& data) {
    SDKBasePopup::Show(data);
    SPopupEvents::Record("s_info_show");
}

void InfoPopup::OnButtonFanpage() {
    SAudioHook::PlayButton();
    SPopupEvents::Clicked("Fanpage");
    // Native returns null, after logging a warning, when the services are absent; the label below
    // is recorded even so.
    if (SNativeMobile* native = SPopupEvents::Native("open the fan page")) native->GotoFanpage();
    SPopupEvents::Record("s_info_fanpage");
}

void InfoPopup::OnButtonFeedback() {
    SAudioHook::PlayButton();
    SPopupEvents::Clicked("Feedback");
    if (SNativeMobile* native = SPopupEvents::Native("write the feedback e-mail")) native->GotoUrlFeedback();
    SPopupEvents::Record("s_info_feedback");
}

void InfoPopup::OnButtonMore() {
    SAudioHook::PlayButton();
    SPopupEvents::Clicked("More");
    if (SNativeMobile* native = SPopupEvents::Native("open the publisher's page")) native->GoToMyStore();
    SPopupEvents::Record("s_info_more");
}

void InfoPopup::OnButtonPlay() {
    SAudioHook::PlayButton();
    Hide();
}

}  // namespace InHouseSDK
