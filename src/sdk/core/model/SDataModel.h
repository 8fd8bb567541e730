#pragma once
// The framework's configuration document: which services run, with which identities, texts and
// frequencies. After reading, every section and list exists (empty when the document lacks it).

#include <memory>
#include <string>
#include <string_view>

#include "sdk/core/model/AdsModel.h"
#include "sdk/core/model/AppModel.h"
#include "sdk/core/model/DeveloperModel.h"
#include "sdk/core/model/ForceUpdateModel.h"
#include "sdk/core/model/GameCenterModel.h"
#include "sdk/core/model/PushNotiModel.h"
#include "sdk/core/model/SocialModel.h"
#include "sdk/core/model/SuggestModel.h"

namespace InHouseSDK {

struct SDataModel {
    int ID = 0;          // document identifier; not read by the framework
    int IsDownload = 0;  // 1: download the newer copies and the promoted media at start
    std::string ConfigURL;
    ForceUpdateModel ForceUpdate;
    ::InHouseSDK::AdsModel AdsModel;
    SocialModel Social;
    GameCenterModel GameCenter;
    PushNotiModel PushNoti;
    DeveloperModel Developer;
    AppModel App;
    SuggestModel Suggest;

    void Read(const SJsonReader& r);

    // The document in `text`, or nothing with `error` saying why: empty or blank text, not JSON
    // (broken or cut short), or not an object holding at least one section. `source` names the
    // file in the warnings about single members.
    static std::unique_ptr<SDataModel> FromText(std::string_view text, const std::string& source,
                                                std::string& error);
};

}  // namespace InHouseSDK
