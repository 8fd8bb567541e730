/*
 * Passes Show and Hide on to the listed nodes through one loop that takes the method to call as a
 * member pointer. A listed node may carry another ListenerElement, so a call can descend a tree.
 */
#include "ui/ListenerElement.h"

namespace tap_race {

IListenerElement* ListenerElement::GetListener(int index) const {
    if (index < 0 || index >= int(Listeners.size())) return nullptr;
    tr::GameObject* node = Listeners[size_t(index)].get();
    if (!node) return nullptr;
    // Takes the first live listener in component order; others on the same node are not told.
    for (auto& c : node->components())
        if (!c->destroying())
            if (auto* listener = dynamic_cast<IListenerElement*>(c.get())) return listener;
    return nullptr;
}

void ListenerElement::Hide() {
    tellAll(&IListenerElement::Hide);
}

void ListenerElement::Show() {
    tellAll(&IListenerElement::Show);
}

void ListenerElement::tellAll(void (IListenerElement::*what)()) {
    if (telling_) return;
    // Clears the flag on leaving the scope, even by an exception, so later calls still get
    // through.
    struct Telling {
        bool& flag;
        explicit Telling(bool& f) : flag(f) { flag = true; }
        ~Telling() { flag = false; }
    } telling(telling_);
    for (int i = 0; i < int(Listeners.size()); ++i)
        if (IListenerElement* listener = GetListener(i)) (listener->*what)();
}

void ListenerElement::Describe(tr::ComponentInfo<ListenerElement>& info) {
    info.field("Listeners", &ListenerElement::Listeners)
        .handler("Show", &ListenerElement::Show)
        .handler("Hide", &ListenerElement::Hide);
}

}  // namespace tap_race
