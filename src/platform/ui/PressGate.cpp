/*
 * Holds back presses on a node's subtree until a stored moment of real time.
 */
#include "platform/ui/PressGate.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace tr {

void PressGate::closeFor(double seconds) {
    // A shorter closing never cuts a longer one short: asking for 0.1 s with 0.3 s left keeps the
    // 0.3.
    opensAt_ = std::max(opensAt_, engine().time().realTime() + std::max(seconds, 0.0));
}

bool PressGate::isOpen() const {
    return engine().time().realTime() >= opensAt_ - 1e-9;
}

bool PressGate::allowsPressOn(const GameObject& node) {
    for (const GameObject* o = &node; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* gate = dynamic_cast<const PressGate*>(c.get());
                gate && gate->enabled() && !gate->isOpen())
                return false;
    return true;
}

}  // namespace tr
