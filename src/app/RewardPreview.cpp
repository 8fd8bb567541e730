/*
 * Starts the SDK's manager if there is one, then creates the daily reward popup.
 */
#include "app/RewardPreview.h"

#include "sdk/core/SManager.h"
#include "sdk/popups/DailyReward.h"

namespace tr {

void RewardPreview::onCreate() {
    if (InHouseSDK::SManager* sdk = InHouseSDK::SManager::Instance()) sdk->Init(false);
    InHouseSDK::DailyReward::Create();
}

}  // namespace tr
