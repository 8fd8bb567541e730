#pragma once
// The developer console's components, for registries that load the game's templates (the setup
// popup carries the hidden activation area).

#include "platform/assets/ComponentRegistry.h"

namespace InHouseSDK {

void registerConsoleComponents(tr::ComponentRegistry& registry);

}  // namespace InHouseSDK
