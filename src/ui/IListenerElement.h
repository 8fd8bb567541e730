#pragma once
// Something told together with its element when the element is shown or hidden.

namespace tap_race {

class IListenerElement {
  public:
    virtual ~IListenerElement() = default;
    virtual void Hide() = 0;
    virtual void Show() = 0;
};

}  // namespace tap_race
