#pragma once
// This app: its id in the cross-promotion catalogue, layout (IsVertical 1 = portrait), language
// (ApplyLang 1 = English, else Vietnamese) and the one-time resets (1 = apply once per install).

#include <string>

#include "sdk/core/model/SBaseModel.h"

namespace InHouseSDK {

struct AppModel : SBaseModel {
    std::string GameID;
    int IsVertical = 0;
    std::string GameName;  // not read by the framework
    int ApplyLang = 0;
    int IsClearRate = 0;
    int IsClearData = 0;

    void Read(const SJsonReader& r) {
        SBaseModel::Read(r);
        r.Text("GameID", GameID);
        r.Int("IsVertical", IsVertical);
        r.Text("GameName", GameName);
        r.Int("ApplyLang", ApplyLang);
        r.Int("IsClearRate", IsClearRate);
        r.Int("IsClearData", IsClearData);
    }
};

}  // namespace InHouseSDK
