/*
 * Fills the registry it is handed layer by layer, from the platform's components up to the app's
 * own two, and then has it report what is still absent.
 */
#include "app/AppComponents.h"

#include "app/RewardPreview.h"
#include "app/Sandbox.h"
#include "foundation/FoundationComponents.h"
#include "game/GameComponents.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/PlatformComponents.h"
#include "sdk/SdkComponents.h"
#include "ui/UiComponents.h"

namespace tr {

void registerAppComponents(ComponentRegistry& registry) {
    registerPlatformComponents(registry);
    InHouseSDK::registerFoundationComponents(registry);
    tap_race::registerUiComponents(registry);
    InHouseSDK::registerSdkComponents(registry);
    tap_race::registerGameComponents(registry);
    registry.add<Sandbox>("Sandbox");
    registry.add<RewardPreview>("RewardPreview");
    // Must stay last: a class added after this call would be reported as unregistered.
    registry.warnUnregistered();
}

}  // namespace tr
