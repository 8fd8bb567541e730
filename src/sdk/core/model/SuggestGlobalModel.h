#pragma once
// The global suggest file: promoted games shared by the publisher's apps, one of which is put in
// front of this app's own list at start.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/core/model/SBaseModel.h"
#include "sdk/core/model/SuggestItemModel.h"

namespace InHouseSDK {

struct SuggestGlobalModel : SBaseModel {
    std::vector<SuggestItemModel> Packages;

    void Read(const SJsonReader& r) {
        SBaseModel::Read(r);
        r.List("Packages", Packages);
    }

    // Nothing, with `error` saying why, unless `text` is a JSON object with a Packages list.
    static std::optional<SuggestGlobalModel> FromText(std::string_view text, const std::string& source,
                                                      std::string& error);
};

}  // namespace InHouseSDK
