/*
 * Ties the name "FullScreenImage" to its component class in the registry the caller passes.
 */
#include "foundation/FoundationComponents.h"

#include "foundation/layout/FullScreenImage.h"
#include "platform/assets/ComponentRegistry.h"

namespace InHouseSDK {

void registerFoundationComponents(tr::ComponentRegistry& registry) {
    registry.add<FullScreenImage>("FullScreenImage");
}

}  // namespace InHouseSDK
