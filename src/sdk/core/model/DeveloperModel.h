#pragma once
// Store identities: this app's (share link, rate page), its publisher's, and the suffix of the
// suggest popup's built-in fallback picture.

#include <string>

#include "sdk/core/model/SBaseModel.h"

namespace InHouseSDK {

struct DeveloperModel : SBaseModel {
    std::string AppID;
    std::string DeveloperID;
    std::string AccID;

    void Read(const SJsonReader& r) {
        SBaseModel::Read(r);
        r.Text("AppID", AppID);
        r.Text("DeveloperID", DeveloperID);
        r.Text("AccID", AccID);
    }
};

}  // namespace InHouseSDK
