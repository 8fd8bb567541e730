#pragma once
// One promoted game: its id (key of its done marker and media file), name, store id, media kind
// ("image", "video", "gif"; compared lower-case), languages and media.

#include <string>

#include "sdk/core/model/SJsonReader.h"

namespace InHouseSDK {

struct SuggestItemModel {
    std::string GameID;
    std::string GameName;
    std::string AppID;
    std::string Type;
    int ApplyLang = 0;  // non-zero: may be shown when the app's texts are English
    std::string ResUrl;
    std::string LocalPath;  // built-in media used when nothing was downloaded
    int ResH = 0;
    int ResW = 0;

    void Read(const SJsonReader& r) {
        r.Text("GameID", GameID);
        r.Text("GameName", GameName);
        r.Text("AppID", AppID);
        r.Text("Type", Type);
        r.Int("ApplyLang", ApplyLang);
        r.Text("ResUrl", ResUrl);
        r.Text("LocalPath", LocalPath);
        r.Int("ResH", ResH);
        r.Int("ResW", ResW);
    }
};

}  // namespace InHouseSDK
