#pragma once
// The base of every framework UI element (popups, the toast, the layer itself): made from a
// template, initialised once, then shown with data, hidden and cleared.

#include <any>
#include <type_traits>

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"

namespace InHouseSDK {

class SBaseElement : public tr::Component {
  public:
    virtual void Init() = 0;
    // `data` is empty, or what the caller hands on (a configuration section, an entry).
    virtual void Show(const std::any& data) = 0;
    virtual void Hide() = 0;
    virtual void Clear() = 0;

    // Subclasses without a Describe of their own inherit their base's fields and handlers.
    template <class T>
    static void Describe(tr::ComponentInfo<T>& info) {
        if constexpr (!std::is_same_v<T, SBaseElement>) info.template base<SBaseElement>();
    }

  protected:
    SBaseElement() = default;
};

}  // namespace InHouseSDK
