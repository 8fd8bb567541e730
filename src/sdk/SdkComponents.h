#pragma once
// Registers the framework's components with a registry, so its templates can name them.

namespace tr {
class ComponentRegistry;
}

namespace InHouseSDK {

void registerSdkComponents(tr::ComponentRegistry& registry);

}  // namespace InHouseSDK
