#pragma once
// Registers the toolkit's components (Image, Text, Button, ...) with their designer fields and
// events, so templates can name them.

namespace tr {

class ComponentRegistry;

void registerPlatformComponents(ComponentRegistry& registry);

}  // namespace tr
