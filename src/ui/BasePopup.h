#pragma once
// The base of the popup layer's dialogs: unless told otherwise, the popup's own background dims
// what lies behind it; a delayed action runs on the popup and stops with it.

#include <functional>
#include <type_traits>

#include "ui/BaseElement.h"

namespace tap_race {

class BasePopup : public BaseElement {
  public:
    static constexpr tr::Color kDimColor{0, 0, 0, 0.4f};

    // Designer-set: keep the background colour of the template.
    bool IgnoreBGColor = false;

    void Init() override;
    // Presses are taken only once the popup has settled in (see entranceSeconds).
    void Show(const std::any& data) override;
    // A hook for re-applying texts after a language change.
    virtual void OnChangeLanguage() {}

    template <class T>
    static void Describe(tr::ComponentInfo<T>& info) {
        if constexpr (std::is_same_v<T, BasePopup>)
            info.template base<BaseElement>().field("IgnoreBGColor", &BasePopup::IgnoreBGColor);
        else
            info.template base<BasePopup>();
    }

  protected:
    BasePopup() = default;
    // How long the popup's own entrance runs; no press lands before it ends.
    virtual double entranceSeconds() const { return 0; }
    // Controls that appear late settle in too: presses on the popup wait `seconds` more.
    void holdPresses(double seconds);
};

}  // namespace tap_race
