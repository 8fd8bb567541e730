#pragma once
// The base of an ad network's section.

#include <string>

#include "sdk/core/model/SBaseModel.h"

namespace InHouseSDK {

struct IAdsModel : SBaseModel {
    std::string TypeID;  // not read by the framework

    void Read(const SJsonReader& r) {
        SBaseModel::Read(r);
        r.Text("TypeID", TypeID);
    }
};

}  // namespace InHouseSDK
