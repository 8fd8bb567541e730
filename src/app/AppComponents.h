#pragma once
// Every layer's components in one registry, as the program has them; a described class that no
// layer registered is logged.

namespace tr {

class ComponentRegistry;

void registerAppComponents(ComponentRegistry& registry);

}  // namespace tr
