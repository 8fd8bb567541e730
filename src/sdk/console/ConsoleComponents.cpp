/*
 * Adds the console's six component classes to a registry, each under its class name as text; the
 * name and the class must stay paired, since the string is what the registry is given to identify
 * the type.
 */
#include "sdk/console/ConsoleComponents.h"

#include "sdk/console/CheatActiveButton.h"
#include "sdk/console/CheatInputParaItem.h"
#include "sdk/console/CheatToolButton.h"
#include "sdk/console/CheatWindowLayout.h"
#include "sdk/console/PopupCheatTool.h"
#include "sdk/console/SCheatTool.h"

namespace InHouseSDK {

void registerConsoleComponents(tr::ComponentRegistry& registry) {
    registry.add<SCheatTool>("SCheatTool");
    registry.add<CheatActiveButton>("CheatActiveButton");
    registry.add<CheatToolButton>("CheatToolButton");
    registry.add<CheatInputParaItem>("CheatInputParaItem");
    registry.add<PopupCheatTool>("PopupCheatTool");
    registry.add<CheatWindowLayout>("CheatWindowLayout");
}

}  // namespace InHouseSDK
