#pragma once
// The first ad network's section: IsOn 1 creates its adapter; its application id and ad-unit ids.

#include <string>

#include "sdk/core/model/IAdsModel.h"

namespace InHouseSDK {

struct AdsNetAModel : IAdsModel {
    std::string AppID;
    std::string BannerID;
    std::string InterstitialID;
    std::string RewardedID;

    void Read(const SJsonReader& r) {
        IAdsModel::Read(r);
        r.Text("AppID", AppID);
        r.Text("BannerID", BannerID);
        r.Text("InterstitialID", InterstitialID);
        r.Text("RewardedID", RewardedID);
    }
};

}  // namespace InHouseSDK
