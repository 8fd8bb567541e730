#include "sdk/SdkComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "sdk/ads/AdsNetA.h"
#include "sdk/ads/SAdsManager.h"
#include "sdk/console/ConsoleComponents.h"
#include "sdk/core/SBaseElement.h"
#include "sdk/core/SContainer.h"
#include "sdk/core/SDKBasePopup.h"
#include "sdk/core/ToastMessage.h"
#include "sdk/popups/DailyReward.h"
#include "sdk/popups/ForceDialog.h"
#include "sdk/popups/GetRewardPopup.h"
#include "sdk/popups/InfoPopup.h"
#include "sdk/popups/RatePopUp.h"
#include "sdk/popups/SuggestPopup.h"

namespace InHouseSDK {

void registerSdkComponents(tr::ComponentRegistry& registry) {
    // Bases first: a type inherits only from what is already registered.
    registry.add<SBaseElement>("SBaseElement");
    registry.add<SDKBasePopup>("SDKBasePopup");
    registry.add<SContainer>("SContainer");
    registry.add<ToastMessage>("ToastMessage");
    registry.add<RatePopUp>("RatePopUp");
    registry.add<InfoPopup>("InfoPopup");
    registry.add<ForceDialog>("ForceDialog");
    registry.add<GetRewardPopup>("GetRewardPopup");
    registry.add<DailyReward>("DailyReward");
    registry.add<SuggestPopup>("SuggestPopup");
    // A designer-placed mediation keeps the adapter placed beside it, in test mode if set there.
    registry.add<SAdsManager>("SAdsManager");
    registry.add<AdsNetA>("AdsNetA");
    registerConsoleComponents(registry);
}

}  // namespace InHouseSDK
