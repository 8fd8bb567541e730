#pragma once
// The second ad network's section: IsOn 1 creates its adapter; its game id and placement ids.

#include <string>

#include "sdk/core/model/IAdsModel.h"

namespace InHouseSDK {

struct AdsNetBModel : IAdsModel {
    std::string GameId;
    std::string BannerID;
    std::string IntersitialID;
    std::string RewardedID;

    void Read(const SJsonReader& r) {
        IAdsModel::Read(r);
        r.Text("GameId", GameId);
        r.Text("BannerID", BannerID);
        r.Text("IntersitialID", IntersitialID);
        r.Text("RewardedID", RewardedID);
    }
};

}  // namespace InHouseSDK
