#pragma once
// The base of the framework's popups: fills the layer, hides by turning transparent and letting
// touches through (it stays active), and shows with a short scale "pop" of its panel.

#include <any>
#include <string>

#include "platform/engine/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "sdk/core/SBaseElement.h"

namespace InHouseSDK {

class SDKBasePopup : public SBaseElement {
  public:
    // The visible panel, the part the show animation scales (designer-set).
    tr::Handle<tr::GameObject> pContainer;
    // Added at run time when the template carries none.
    tr::Handle<tr::CanvasGroup> canvasGroup;

    void Init() override;
    void Show(const std::any& data) override;
    void Hide() override;
    void Clear() override {}
    // The framework's popups do not react to the back key: nothing calls this.
    virtual void OnClickedBackButton() {}
    virtual void AnimationShow();

    void SetActiveGroupCanvas(bool isAct);
    bool IsHide() const { return isHide; }
    tr::CanvasGroup* CanvasGroup() const { return canvasGroup.get(); }
    // The tag of this popup's sequences: the decimal text of its node's instance id.
    std::string TweenId() const;
    // Moves the panel from its designed place just far enough that it ends at the banner strip's
    // edge (`inset` as SAdsManager::ReservedBannerInset gives it; 0 puts it back). The popup itself still
    // covers and dims the whole screen.
    void keepPanelClearOfBanner(float inset);

    static void Describe(tr::ComponentInfo<SDKBasePopup>& info) {
        info.base<SBaseElement>();
        info.field("pContainer", &SDKBasePopup::pContainer);
        info.field("canvasGroup", &SDKBasePopup::canvasGroup);
    }
    template <class T>
    static void Describe(tr::ComponentInfo<T>& info) {
        info.template base<SDKBasePopup>();
    }

  protected:
    SDKBasePopup() = default;
    void onDestroy() override;

    bool isHide = false;

  private:
    tr::CanvasGroup& group();
    float panelShift_ = 0;  // how far keepPanelClearOfBanner has moved the panel up
};

}  // namespace InHouseSDK
