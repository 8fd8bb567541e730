#pragma once
// A node of a designer-made tree of listeners: when its element is shown or hidden it passes the
// news on to every listed node that carries a listener, in list order.

#include <vector>

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"
#include "ui/IListenerElement.h"

namespace tap_race {

class ListenerElement : public tr::Component, public IListenerElement {
  public:
    // Designer-set; each node is expected to carry an IListenerElement.
    std::vector<tr::Handle<tr::GameObject>> Listeners;

    // The listener on the index-th node, or none (no such entry, node gone, or no listener on it).
    IListenerElement* GetListener(int index) const;

    void Hide() override;
    void Show() override;

    static void Describe(tr::ComponentInfo<ListenerElement>& info);

  private:
    void tellAll(void (IListenerElement::*what)());

    bool telling_ = false;  // a tree that loops back to this node stops here instead of recursing
};

}  // namespace tap_race
