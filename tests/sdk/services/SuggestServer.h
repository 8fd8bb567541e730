#pragma once
// The publisher's servers as the cross-promotion tests meet them: a loopback HTTP server with the
// remote copy, the global list and promoted media, good and bad, and a world whose configuration
// points at it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/files/Paths.h"
#include "platform/net/CurlHttp.h"
#include "platform/net/LoopbackServer.h"
#include "platform/video/FfmpegVideoPlayer.h"
#include "sdk/core/SdkWorld.h"
#include "sdk/services/SSuggestApp.h"

namespace InHouseSDK::test {

inline std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline std::string shippedPng() {
    return fileBytes(std::filesystem::path(TR_ASSETS_SOURCE_DIR) / "Textures/Suggest/bubble_pairs.png");
}
inline std::string shippedClip() {
    return fileBytes(std::filesystem::path(TR_ASSETS_SOURCE_DIR) / "Videos/Suggest/star_hop.mp4");
}

// A PNG whose header claims SIDE x SIDE pixels (the rest of it is the shipped picture's).
inline std::string pngClaiming(std::uint32_t side) {
    std::string png = shippedPng();
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char(side >> (24 - 8 * i));
        png[20 + i] = char(side >> (24 - 8 * i));
    }
    return png;
}

// Every route of the test server: path -> whole reply; absent paths are held open unanswered.
inline std::map<std::string, std::string>& routes() {
    static std::map<std::string, std::string> table;
    return table;
}

inline std::optional<std::string> serve(const std::string& path) {
    auto found = routes().find(path);
    if (found == routes().end()) return std::nullopt;
    return found->second;
}

inline std::string ok(const std::string& body) {
    return tr::LoopbackServer::reply(200, "OK", body);
}

// One promoted game of a Suggest section.
struct Game {
    std::string id, type = "image", url, local;
    int lang = 1;
    std::string name = "";
    int resW = 960, resH = 540;

    std::string json() const {
        std::string shown = name.empty() ? "Game " + id : name;
        return R"({"GameID": ")" + id + R"(", "GameName": ")" + shown + R"(", "AppID": "com.partytap.)" + id +
               R"(", "Type": ")" + type + R"(", "ApplyLang": )" + std::to_string(lang) + R"(, "ResUrl": ")" +
               url + R"(", "LocalPath": ")" + local + R"(", "ResH": )" + std::to_string(resH) +
               R"(, "ResW": )" + std::to_string(resW) + "}";
    }
};

inline std::string suggestSection(const std::vector<Game>& games, int frequency = 0, int openCount = 0,
                                  const std::string& forceId = "", const std::string& globalUrl = "") {
    std::string list;
    for (const Game& g : games)
        list += (list.empty() ? "" : ",") + g.json();
    return R"({"IsOn": 1, "ForceID": ")" + forceId + R"(", "ShowFrequency": )" + std::to_string(frequency) +
           R"(, "GlobalURL": ")" + globalUrl + R"(", "OpenAppCount": )" + std::to_string(openCount) +
           R"(, "Packages": [)" + list + "]}";
}

// The framework logger's lines while it lives.
class SdkLog {
  public:
    SdkLog() {
        id_ = SLogger::OnLog().Subscribe(
            [this](Channel, Priority, const std::string& text) { text_ += text + "\n"; });
    }
    ~SdkLog() { SLogger::OnLog().Unsubscribe(id_); }
    SdkLog(const SdkLog&) = delete;
    SdkLog& operator=(const SdkLog&) = delete;
    bool contains(const std::string& part) const { return text_.find(part) != std::string::npos; }
    const std::string& text() const { return text_; }

  private:
    int id_ = 0;
    std::string text_;
};

class SuggestWorld {
  public:
    SuggestWorld() {
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        tr::setVideoPlayerFactory([] { return std::make_unique<tr::FfmpegVideoPlayer>(); });
    }
    ~SuggestWorld() { tr::setVideoPlayerFactory(nullptr); }

    std::string url(const std::string& path) const { return server.url(path); }

    // One start with CONFIG (its downloads go to the loopback server); the first frame has run.
    SManager& start(const Config& config, bool firstFrame = true) {
        world.configure(config);
        SManager& sdk = world.start(false);
        world.engine->setHttp(std::make_unique<tr::CurlHttp>(world.engine->mainThread()));
        sdk.Init(false);
        if (firstFrame) world.step();
        return sdk;
    }
    SSuggestApp* suggest() const { return world.sdk().Suggest(); }

    // Steps frames until every download and write has ended; false after ten seconds.
    bool settle() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (suggest() && suggest()->PendingDownloads() > 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            world.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        world.step();
        return true;
    }

    std::filesystem::path dataFile(const std::string& relative) const { return world.data() / relative; }
    bool exists(const std::string& relative) const {
        std::error_code ec;
        return std::filesystem::exists(dataFile(relative), ec);
    }
    // Every file under the data folder, relative, temporary ones included, except the preference
    // store; only the media folders' with `mediaOnly`.
    std::vector<std::string> files(bool mediaOnly = false) const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(world.data())) {
            if (!entry.is_regular_file()) continue;
            std::string relative = std::filesystem::relative(entry.path(), world.data()).generic_string();
            if (relative.rfind("data/", 0) != 0) continue;
            if (mediaOnly && relative.rfind("data/config/", 0) == 0) continue;
            out.push_back(relative);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    tr::LoopbackServer server{&serve};
    SdkWorld world;
};

}  // namespace InHouseSDK::test
