#pragma once
// Registers the foundation's components (FullScreenImage) so templates can name them.

namespace tr {
class ComponentRegistry;
}

namespace InHouseSDK {

void registerFoundationComponents(tr::ComponentRegistry& registry);

}  // namespace InHouseSDK
