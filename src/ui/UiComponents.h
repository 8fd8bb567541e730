#pragma once
// Registers the UI layer's components (manager, element bases, listener tree, button scripts) with
// their designer fields and handlers. The game's elements register after it, to inherit from the bases.

namespace tr {
class ComponentRegistry;
}

namespace tap_race {

void registerUiComponents(tr::ComponentRegistry& registry);

}  // namespace tap_race
