#pragma once
// Advertising: IsOn 1 turns ads on; per format, the network keys in order of preference (an empty
// order means none of that format); the chance in percent of a frequency-limited interstitial.

#include <string>
#include <vector>

#include "sdk/core/model/AdsNetAModel.h"
#include "sdk/core/model/AdsNetBModel.h"
#include "sdk/core/model/SBaseModel.h"

namespace InHouseSDK {

struct AdsModel : SBaseModel {
    AdsNetAModel NetA;  // network key SConstant::ADS_NETWORK_A
    AdsNetBModel NetB;  // network key SConstant::ADS_NETWORK_B
    std::vector<std::string> BannerOrder;
    std::vector<std::string> InterstitialOrder;
    std::vector<std::string> RewardVideoOrder;
    int InterstitialFrequency = 0;
    int BannerPosition = 0;  // the networks' position code

    void Read(const SJsonReader& r) {
        SBaseModel::Read(r);
        r.Section("NetA", NetA);
        r.Section("NetB", NetB);
        r.Texts("BannerOrder", BannerOrder);
        r.Texts("InterstitialOrder", InterstitialOrder);
        r.Texts("RewardVideoOrder", RewardVideoOrder);
        r.Int("InterstitialFrequency", InterstitialFrequency);
        r.Int("BannerPosition", BannerPosition);
    }
};

}  // namespace InHouseSDK
