#pragma once
// Cross-promotion: IsOn 1 creates the service at start; the game to promote first, the popup's chance
// per start in percent, the global list's address, the first start it may show at, the games in order.

#include <string>
#include <vector>

#include "sdk/core/model/SBaseModel.h"
#include "sdk/core/model/SuggestItemModel.h"

namespace InHouseSDK {

struct SuggestModel : SBaseModel {
    std::string ForceID;
    int ShowFrequency = 0;
    std::string GlobalURL;
    int OpenAppCount = 0;
    std::vector<SuggestItemModel> Packages;

    void Read(const SJsonReader& r) {
        SBaseModel::Read(r);
        r.Text("ForceID", ForceID);
        r.Int("ShowFrequency", ShowFrequency);
        r.Text("GlobalURL", GlobalURL);
        r.Int("OpenAppCount", OpenAppCount);
        r.List("Packages", Packages);
    }
};

}  // namespace InHouseSDK
