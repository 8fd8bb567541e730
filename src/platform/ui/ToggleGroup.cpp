/*
 * Holds the toggles that register themselves and, when one reports that it went on, switches the
 * others off through their own set().
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace tr {

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (auto& h : toggles_)
        if (Toggle* t = h.get()) out.push_back(t);
    return out;
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::setAllTogglesOff(bool notify) {
    // Goes through set(), which does not look at allowSwitchOff_, so the group can end with none
    // on.
    for (Toggle* t : toggles())
        t->set(false, notify);
}

void ToggleGroup::add(Toggle& toggle) {
    std::erase_if(toggles_, [](const Handle<Toggle>& h) { return !h; });
    if (std::none_of(toggles_.begin(), toggles_.end(),
                     [&](const Handle<Toggle>& h) { return h.get() == &toggle; }))
        toggles_.emplace_back(&toggle);
}

void ToggleGroup::remove(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Handle<Toggle>& h) { return !h || h.get() == &toggle; });
}

void ToggleGroup::switchedOn(Toggle& on, bool notify) {
    // toggles() returns a copy, so a listener that changes the membership does not disturb this
    // loop.
    for (Toggle* t : toggles())
        if (t != &on && t->isOn()) t->set(false, notify);
}

}  // namespace tr
