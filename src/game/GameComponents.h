#pragma once
// Registers the game's components (managers, designer data, the board and its zones, the popups)
// with their designer fields and handlers, so templates can name them. Runs after the UI layer's
// registration, so the element classes inherit their bases' fields.

namespace tr {
class ComponentRegistry;
}

namespace tap_race {

void registerGameComponents(tr::ComponentRegistry& registry);

}  // namespace tap_race
