#pragma once
// One local notification's text; entries with a blank title or body are dropped after loading.

#include <string>

#include "sdk/core/model/SJsonReader.h"

namespace InHouseSDK {

struct PushNotiItemModel {
    std::string Content;
    std::string Title;
    int IconNumber = 0;  // not read by the framework
    // "en" or "vn": sent only to players of that language; empty: to everyone.
    std::string Lang;

    void Read(const SJsonReader& r) {
        r.Text("Content", Content);
        r.Text("Title", Title);
        r.Int("IconNumber", IconNumber);
        r.Text("Lang", Lang);
    }
};

}  // namespace InHouseSDK
