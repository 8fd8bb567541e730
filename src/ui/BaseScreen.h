#pragma once
// The base of the screen layer's elements: full-screen views, one shown at a time.

#include <type_traits>

#include "ui/BaseElement.h"

namespace tap_race {

class BaseScreen : public BaseElement {
  public:
    template <class T>
    static void Describe(tr::ComponentInfo<T>& info) {
        if constexpr (std::is_same_v<T, BaseScreen>)
            info.template base<BaseElement>();
        else
            info.template base<BaseScreen>();
    }

  protected:
    BaseScreen() = default;
};

}  // namespace tap_race
