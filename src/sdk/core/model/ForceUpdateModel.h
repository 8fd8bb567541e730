#pragma once
// Force-update mode: IsOn 1 locks the app into the update dialog, whose button opens AppUrl.

#include <string>

#include "sdk/core/model/SBaseModel.h"

namespace InHouseSDK {

struct ForceUpdateModel : SBaseModel {
    std::string AppUrl;

    void Read(const SJsonReader& r) {
        SBaseModel::Read(r);
        r.Text("AppUrl", AppUrl);
    }
};

}  // namespace InHouseSDK
