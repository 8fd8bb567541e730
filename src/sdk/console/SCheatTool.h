#pragma once
// The developer console's owner: the command set, the floating console button and the two
// overlays (log console, frame-rate display). Made on first access by the hidden activation area.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/singleton/SSingleton.h"
#include "sdk/console/CheatMethod.h"

namespace InHouseSDK {

class SCheatTool : public SSingleton<SCheatTool> {
  public:
    static constexpr const char* CHEAT_BUTTON_PATH = "Prefabs/btnCheat";
    static constexpr const char* CHEAT_BUTTON_NAME = "CHEAT_BUTTON";
    static constexpr const char* LOGGER_NAME = "CHEAT_LOG_CONSOLE";
    static constexpr const char* FPS_DISPLAY_NAME = "CHEAT_FPS_DISPLAY";

    tr::Handle<tr::GameObject> BtnCheat;
    tr::Handle<tr::GameObject> BtnLogger;
    tr::Handle<tr::GameObject> gFpsDisplay;
    // The console's own operations that are never offered as commands.
    std::vector<std::string> excludeMethods{"GetMethods",      "OnInited",          "onUpdate",
                                            "onDraw",          "CreateCheatButton", "CreateDebugButton",
                                            "ShowCheatButton", "onCreate",          "onDestroy"};
    // Settings: the overlays' templates.
    std::string logConsoleTemplate = "Prefabs/LogConsole";
    std::string fpsDisplayTemplate = "Prefabs/FpsDisplay";

    void CreateCheatButton();
    void ShowCheatButton();
    // Every command in the order the console lists them.
    const std::vector<CheatMethod>& GetMethods() const;
    // The commands whose name contains the trimmed `methodName`, ignoring case (all when blank).
    std::vector<const CheatMethod*> GetMethods(std::string_view methodName) const;
    // The command named exactly `method`, or none.
    const CheatMethod* GetMethodInfo(std::string_view method) const;

    // The commands.
    void HideCheatButton();
    void ShowDebugButton();
    void HideDebugButton();
    std::string ShowCurrentFrameRate();
    std::string ShowLanguageSystem();
    void SettingFps(int fps, int vSyncCount);
    void ChangeFps30();
    void ChangeFps60();
    void ShowFpsDisplay();
    void HideFpsDisplay();
    void ShowMessage();
    void ShowSuggest();
    void ShowRate();
    void ShowForceUpdate();
    void ShowInfo();
    void RateInApp();
    void SetNotify(const std::string& title, const std::string& content, int min);
    void ShowAdsInterstitial();
    void ShowAdsReward();
    void LoadScoreAtGameCenter();
    void DoSomeThing();
    void ExampleMethodA(const std::string& para1, int para2, float para3, const std::string& para4);
    bool ExampleMethodB(const std::string& para1, int para2, float para3);
    bool ExampleMethodC(const std::string& para1, int para2, float para3);
    bool ExampleMethodD(const std::string& para1, float para3, int para2);
    void ShowDailyReward();

    // Runs `method` with `values` (one per parameter). A failure inside the command is logged and
    // answers none; so does a wrong number or type of values.
    std::optional<CheatValue> Run(const CheatMethod& method, const std::vector<CheatValue>& values);

    static void Describe(tr::ComponentInfo<SCheatTool>& info) {
        SSingleton<SCheatTool>::Describe(info);
        info.field("logConsoleTemplate", &SCheatTool::logConsoleTemplate);
        info.field("fpsDisplayTemplate", &SCheatTool::fpsDisplayTemplate);
    }

  protected:
    void OnInited() override;

  private:
    // The overlay made from `path` on first use into `slot`, shown; nothing without the template.
    void ShowOverlay(tr::Handle<tr::GameObject>& slot, const std::string& path, const char* name);
};

}  // namespace InHouseSDK
