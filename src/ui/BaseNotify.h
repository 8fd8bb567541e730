#pragma once
// The base of the notify layer's elements: small messages drawn above the popups, shown without
// hiding each other.

#include <type_traits>

#include "ui/BaseElement.h"

namespace tap_race {

class BaseNotify : public BaseElement {
  public:
    template <class T>
    static void Describe(tr::ComponentInfo<T>& info) {
        if constexpr (std::is_same_v<T, BaseNotify>)
            info.template base<BaseElement>();
        else
            info.template base<BaseNotify>();
    }

  protected:
    BaseNotify() = default;
};

}  // namespace tap_race
