#pragma once
// Ad mediation over the ad networks. This build has no network adapters yet, so advertising stays
// off (as it does without an ad configuration); the requests the game makes are accepted.

#include "foundation/singleton/SSingleton.h"

namespace InHouseSDK {

class SAdsManager : public SSingleton<SAdsManager> {
  public:
    // Off until an ad configuration switches advertising on.
    bool disableAds = true;
    bool disableIntersitial = true;
    // The pause after a full-screen ad.
    bool waitInterstitialAds = false;

    // Shows an interstitial unless advertising is off, a pause runs, or (with `isFrequency`) the
    // configured chance says no; with no network loaded nothing is shown.
    void ShowInterstitial(bool isFrequency);
};

}  // namespace InHouseSDK
