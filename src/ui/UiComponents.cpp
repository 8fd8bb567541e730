/*
 * Adds the UI layer's component classes to a registry under the names by which templates ask for
 * them, so a string changed here stops matching the templates that use it.
 */
#include "ui/UiComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "ui/BaseElement.h"
#include "ui/BaseNotify.h"
#include "ui/BasePopup.h"
#include "ui/BaseScreen.h"
#include "ui/ListenerElement.h"
#include "ui/SToggleButton.h"
#include "ui/UIManager.h"
#include "ui/UIScaleButton.h"

namespace tap_race {

void registerUiComponents(tr::ComponentRegistry& registry) {
    // Bases first: a type inherits only from what is already registered.
    registry.add<BaseElement>("BaseElement");
    registry.add<BaseScreen>("BaseScreen");
    registry.add<BasePopup>("BasePopup");
    registry.add<BaseNotify>("BaseNotify");
    registry.add<ListenerElement>("ListenerElement");
    registry.add<UIScaleButton>("UIScaleButton");
    // The registered name leaves out the namespace, so a template writes just SToggleButton.
    registry.add<InHouseSDK::SToggleButton>("SToggleButton");
    registry.add<UIManager>("UIManager");
}

}  // namespace tap_race
