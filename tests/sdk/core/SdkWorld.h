#pragma once
// One device for the framework's UI tests: a data folder and a preference file that outlive app
// starts, and per start a headless engine with the UI toolkit, the platform's and the framework's
// components and the real templates. Bus events, analytics labels, opened links and button sounds
// go to one journal, in order. Touches are made on nodes by path, in screen pixels.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "foundation/bus/SListenerManager.h"
#include "foundation/log/SLogger.h"
#include "platform/DesktopEngine.h"
#include "platform/assets/PlatformComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/prefs/StoredPrefs.h"
#include "platform/services/NativeServices.h"
#include "platform/services/UrlOpener.h"
#include "platform/tween/Ease.h"
#include "platform/ui/PressGate.h"
#include "platform/ui/UiSystem.h"
#include "sdk/SdkComponents.h"
#include "sdk/core/SAudioHook.h"
#include "sdk/core/SDataManager.h"
#include "sdk/core/SManager.h"

namespace InHouseSDK::test {

namespace fs = std::filesystem;

inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

inline int journalCount(const std::string& line) {
    int n = 0;
    for (const std::string& l : journal())
        n += l == line;
    return n;
}

// Opens nothing; writes "open <url>" to the journal.
class JournalOpener final : public tr::UrlOpener {
  public:
    bool open(const std::string& url) override {
        journal().push_back("open " + url);
        return true;
    }
};

// The framework configuration of one start, as a downloaded copy would carry it.
struct Config {
    int applyLang = 1;
    int isVertical = 1;
    int forceOn = 0;
    std::string forceUrl = "https://store.taprace.example/apps/com.partytap.taprace";
    int gameCenterOn = 0;
    int isClearRate = 0;
    int isDownload = 0;
    std::string configUrl = "https://cdn.taprace.example/c.json";
    std::string suggest = R"({"IsOn": 0})";  // the whole Suggest section

    std::string json() const {
        return R"({"ID": 90, "IsDownload": )" + std::to_string(isDownload) + R"(, "ConfigURL": ")" +
               configUrl +
               R"(",)"
               R"("ForceUpdate": {"IsOn": )" +
               std::to_string(forceOn) + R"(, "AppUrl": ")" + forceUrl +
               R"("},)"
               R"("Social": {"IsOn": 1, "FanpageUrl": "https://fans.taprace.example/taprace"},)"
               R"("GameCenter": {"IsOn": )" +
               std::to_string(gameCenterOn) +
               R"(, "LeaderboardID": "tap_race.top.15s"},)"
               R"("PushNoti": {"IsOn": 0}, "Suggest": )" +
               suggest + "," +
               R"("Developer": {"IsOn": 1, "AppID": "com.partytap.taprace", "DeveloperID": "PartyTapStudio",)"
               R"("AccID": "partytap"},)"
               R"("App": {"IsOn": 1, "GameID": "tap_race", "ApplyLang": )" +
               std::to_string(applyLang) + R"(, "IsVertical": )" + std::to_string(isVertical) +
               R"(, "IsClearRate": )" + std::to_string(isClearRate) + "}}";
    }
};

class SdkWorld {
  public:
    SdkWorld() {
        fs::create_directories(data());
        journal().clear();
    }
    ~SdkWorld() {
        stop();
        SAudioHook::ButtonSound = nullptr;
        SAudioHook::EffectsVolume = nullptr;
        tr::Log::setEnabled(true);
    }
    SdkWorld(const SdkWorld&) = delete;
    SdkWorld& operator=(const SdkWorld&) = delete;

    fs::path data() const { return device_ / "data"; }

    // The copy the next start reads (none: the shipped one, unless `noShippedCopy`).
    void configure(const std::optional<Config>& config) {
        fs::path remote = data() / "data/config/config_app_remote-android.json";
        std::error_code ignored;
        fs::remove(remote, ignored);
        if (!config) return;
        fs::create_directories(remote.parent_path());
        std::ofstream(remote) << config->json();
    }
    // Starts read an assets folder like the real one but without the shipped configuration, and
    // without the listed templates (paths under InHouseSDK/Prefabs, without ".json").
    void useAssetsWithout(bool shippedCopy, const std::vector<std::string>& missingTemplates = {}) {
        fs::path real = tr::Assets::defaultRoot();
        fs::path root = device_ / "assets";
        fs::remove_all(root);
        for (const auto& entry : fs::recursive_directory_iterator(real)) {
            if (!entry.is_regular_file()) continue;
            std::string relative = fs::relative(entry.path(), real).generic_string();
            if (!shippedCopy && relative.rfind("InHouseSDK/Files/", 0) == 0) continue;
            bool skip = false;
            for (const std::string& name : missingTemplates)
                skip = skip || relative == "InHouseSDK/Prefabs/" + name + ".json";
            if (skip) continue;
            fs::create_directories((root / relative).parent_path());
            fs::create_symlink(entry.path(), root / relative);
        }
        assets_ = root;
    }
    void restoreTemplate(const std::string& name) {
        fs::path relative = "InHouseSDK/Prefabs/" + name + ".json";
        fs::create_symlink(tr::Assets::defaultRoot() / relative, *assets_ / relative);
    }

    // One app start: the engine and its services, and the framework manager found or made, as the
    // game's root does it (not yet initialised when `init` is false).
    SManager& start(bool init = true) {
        stop();
        engine.emplace(tr::EngineSettings{true, 1, 540, 960});
        engine->setPaths(std::make_unique<tr::Paths>(data(), device_ / "cache"));
        engine->setPrefs(tr::testing_prefs::openStoredPrefs(data()));
        tr::installMachineServices(*engine);
        if (assets_) engine->assets() = tr::Assets(*assets_);
        engine->tweens().setDefaultEase(tr::Ease::Linear);
        ui.emplace(*engine);
        tr::registerPlatformComponents(engine->components());
        registerSdkComponents(engine->components());
        tr::NativeServices::current()->setUrlOpener(std::make_unique<JournalOpener>());
        SListenerManager* bus = SListenerManager::Instance();
        bus->Register(SListenType::ANALYTIS_RECORD, Handler(+[](const Payload& p) {
                          journal().push_back("label " + std::get<std::string>(p));
                      }));
        bus->Register(SListenType::CLICKED_BUTTON, Handler(+[](const Payload& p) {
                          journal().push_back("clicked " + std::get<std::string>(p));
                      }));
        SAudioHook::ButtonSound = [] { journal().push_back("sound button"); };
        SManager* manager = SManager::Instance();
        EXPECT_NE(manager, nullptr);
        if (init) manager->Init(false);
        return *manager;
    }
    void stop() {
        ui.reset();
        engine.reset();
    }

    SManager& sdk() const { return *SManager::Instance(); }
    tr::Prefs& prefs() { return engine->prefs(); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine->step();
    }
    void seconds(double s) { step(int(s * 60 + 0.5)); }

    // The layer's node at `path` (below SDK_CONTAINER), or null.
    tr::GameObject* node(const std::string& path) const {
        tr::GameObject* layer = sdk().containerUI.get();
        return layer ? layer->find(path) : nullptr;
    }
    // The centre of a node on the screen, in pixels with y down.
    tr::Vec2 centreOf(const tr::GameObject& node) {
        ui->layoutCanvases();
        tr::Vec2 corners[4];
        node.rect().worldCorners(corners);
        tr::Vec2 c = (corners[0] + corners[2]) * 0.5f;
        return {c.x, engine->screenSize().y - c.y};
    }
    void tap(tr::Vec2 screen) {
        ui->input().tap(screen);
        step(3);
    }
    // As a player would: once the popup has settled in and takes presses.
    void press(const std::string& path) {
        tr::GameObject* target = node(path);
        ASSERT_NE(target, nullptr) << path;
        for (int i = 0; i < 180 && !tr::PressGate::allowsPressOn(*target); ++i)
            step();
        tap(centreOf(*target));
    }
    void backKey() {
        ui->input().pressKey("escape");
        step(3);
    }

    std::optional<tr::Engine> engine;
    std::optional<tr::UiSystem> ui;

  private:
    tr::TempDir device_{"tr-sdk-ui"};
    std::optional<fs::path> assets_;
};

}  // namespace InHouseSDK::test
