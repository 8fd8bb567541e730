#pragma once
// The base of every view the UI manager drives: initialised once, then shown with data, hidden, cleared.
// Hidden means active, transparent and letting touches through, so the back-key hook keeps running.

#include <any>
#include <type_traits>

#include "foundation/util/DelayingComponent.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"
#include "platform/ui/CanvasGroup.h"

namespace tap_race {

class ListenerElement;

class BaseElement : public InHouseSDK::DelayingComponent {
  public:
    // Called once by the UI manager right after the node is made; fills the parent and starts hidden.
    virtual void Init();
    // Subclasses call the base first, then use `data` (empty, or what the caller handed on).
    virtual void Show(const std::any& data);
    // Subclasses call the base, then stop what they started (listeners, sequences).
    virtual void Hide();
    // Called by the UI manager just before every Show.
    virtual void Clear() {}
    virtual void OnClickedBackButton() {}

    void SetActiveGroupCanvas(bool isAct);

    bool IsHide() const { return isHide; }
    tr::CanvasGroup* CanvasGroup() const { return canvasGroup.get(); }
    void SetCanvasGroup(tr::CanvasGroup* group) { canvasGroup = group; }

    // A subclass without a Describe of its own inherits its base's designer fields and handlers
    // through this one; one with its own calls info.base<...>() itself.
    template <class T>
    static void Describe(tr::ComponentInfo<T>& info) {
        if constexpr (std::is_same_v<T, BaseElement>)
            info.handler("OnClickedBackButton", &BaseElement::OnClickedBackButton);
        else
            info.template base<BaseElement>();
    }

  protected:
    BaseElement() = default;

    // Watches the back key; a subclass that overrides it calls the base.
    void onUpdate() override;
    // Stops the sequences tagged with the node's instance id, so none outlives the element.
    void onDestroy() override;

    tr::Handle<ListenerElement> listener;
    tr::Handle<tr::CanvasGroup> canvasGroup;
    bool isHide = false;
};

}  // namespace tap_race
