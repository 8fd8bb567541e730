#pragma once
// Sharing: the share dialog's title and text in Vietnamese and English, and the fan page.

#include <string>

#include "sdk/core/model/SBaseModel.h"

namespace InHouseSDK {

struct SocialModel : SBaseModel {
    std::string TitleShareVN;
    std::string TitleShareEN;
    std::string ContentShareVN;
    std::string ContentShareEN;
    std::string FanpageUrl;

    void Read(const SJsonReader& r) {
        SBaseModel::Read(r);
        r.Text("TitleShareVN", TitleShareVN);
        r.Text("TitleShareEN", TitleShareEN);
        r.Text("ContentShareVN", ContentShareVN);
        r.Text("ContentShareEN", ContentShareEN);
        r.Text("FanpageUrl", FanpageUrl);
    }
};

}  // namespace InHouseSDK
