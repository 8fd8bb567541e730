#pragma once
// Local notifications: IsOn 1 creates the service at start; the texts it picks from.

#include <vector>

#include "sdk/core/model/PushNotiItemModel.h"
#include "sdk/core/model/SBaseModel.h"

namespace InHouseSDK {

struct PushNotiModel : SBaseModel {
    std::vector<PushNotiItemModel> Packpages;

    void Read(const SJsonReader& r) {
        SBaseModel::Read(r);
        r.List("Packpages", Packpages);
    }
};

}  // namespace InHouseSDK
