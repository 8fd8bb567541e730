#pragma once
// A short message strip on the framework's layer: it rises, fades and hides itself, and never
// blocks a touch. It names itself SDK_TOAST_MESSAGE.

#include <memory>
#include <string>

#include "platform/tween/Sequence.h"
#include "platform/ui/Text.h"
#include "sdk/core/SBaseElement.h"
#include "sdk/core/SConstant.h"

namespace InHouseSDK {

class ToastMessage : public SBaseElement {
  public:
    // The message text and the strip (a background picture holding the label), designer-set.
    tr::Handle<tr::Text> lblMess;
    tr::Handle<tr::GameObject> pContainer;
    std::shared_ptr<tr::Sequence> mySequence;
    // The strip's resting height, taken at creation and whenever the strip is put back at rest.
    float defaultPosY = 0;

    void ShowMesage(const std::string& text);
    // Rises `dtUp` units over `dt` seconds, then fades; a message under way is cut off at once.
    void ShowMesage(const std::string& text, float dt, float dtUp);

    void Init() override {}
    void Show(const std::any&) override {}
    void Hide() override;
    // Stops the animation and puts the strip back at rest, fully opaque.
    void Clear() override;

    std::string TweenId() const;

    static void Describe(tr::ComponentInfo<ToastMessage>& info) {
        info.base<SBaseElement>();
        info.field("lblMess", &ToastMessage::lblMess);
        info.field("pContainer", &ToastMessage::pContainer);
    }

  protected:
    void onCreate() override;
    void onDestroy() override;

  private:
    tr::Graphic* background() const;
};

}  // namespace InHouseSDK
