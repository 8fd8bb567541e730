/*
 * Holds the developer console's command table and carries the commands out. An entry joins a name,
 * a result type, a parameter list and a body that unpacks the values and calls a member function,
 * so a new command needs both the function and an entry in registerCommands. A caller looks an
 * entry up through GetMethods or GetMethodInfo and hands it to Run, which checks the number of
 * values, calls the body and turns a thrown std::exception into a log line and an empty answer.
 * Commands can therefore report trouble by throwing. The console button and the overlays are made
 * on first use and kept in handles.
 */
#include "sdk/console/SCheatTool.h"

#include <chrono>
#include <stdexcept>

#include "platform/assets/Templates.h"
#include "platform/engine/Log.h"
#include "sdk/ads/SAdsManager.h"
#include "sdk/console/CheatText.h"
#include "sdk/core/SManager.h"
#include "sdk/core/STrim.h"
#include "sdk/core/model/SDataModel.h"
#include "sdk/popups/DailyReward.h"
#include "sdk/services/SGameCenter.h"
#include "sdk/services/SPushNotification.h"

namespace InHouseSDK {

namespace {

// Reads value i as exactly type V; there is no conversion, so an int given for a float parameter
// is refused. An index past the end makes at() throw, and Run logs both failures. The reference
// points into `values` and lives only as long as that vector.
template <class V>
const V& arg(const std::vector<CheatValue>& values, size_t i) {
    const V* v = std::get_if<V>(&values.at(i));
    // The message counts from one, so index 0 is reported as "parameter 1".
    if (!v) throw std::invalid_argument("parameter " + std::to_string(i + 1) + " has the wrong type");
    return *v;
}
const std::string& text(const std::vector<CheatValue>& v, size_t i) {
    return arg<std::string>(v, i);
}
int whole(const std::vector<CheatValue>& v, size_t i) {
    return arg<int>(v, i);
}
float real(const std::vector<CheatValue>& v, size_t i) {
    return arg<float>(v, i);
}

// Wraps a member function without parameters or result. The empty CheatValue it returns still
// fills the optional in Run, which is how a void command that succeeded differs from one that
// failed.
CheatMethod command(std::string name, void (SCheatTool::*run)()) {
    return {std::move(name), CheatType::Void, {}, [run](SCheatTool& t, const std::vector<CheatValue>&) {
                (t.*run)();
                return CheatValue{};
            }};
}
// Like command, but the function's text becomes the command's result.
CheatMethod textCommand(std::string name, std::string (SCheatTool::*run)()) {
    return {std::move(name), CheatType::String, {}, [run](SCheatTool& t, const std::vector<CheatValue>&) {
                return CheatValue{(t.*run)()};
            }};
}
// Without a default the optional stays empty. A default's C++ type picks the variant alternative,
// so it has to match `type`: 123 for Int, 0.4f (not 0.4, a double) for Float, a std::string for
// String.
CheatParameter param(std::string name, CheatType type,
                     std::optional<CheatValue> defaultValue = std::nullopt) {
    return {std::move(name), type, std::move(defaultValue), nullptr};
}

// Builds the table in listing order. In each entry the parameter list and the indexes used in the
// body must agree, because the values arrive by position and the compiler can't check the pairing;
// a mismatch of types shows only when the command runs.
std::vector<CheatMethod> registerCommands() {
    using T = SCheatTool;
    constexpr CheatType S = CheatType::String, I = CheatType::Int, F = CheatType::Float;
    std::vector<CheatMethod> all;
    all.push_back(command("HideCheatButton", &T::HideCheatButton));
    all.push_back(command("ShowDebugButton", &T::ShowDebugButton));
    all.push_back(command("HideDebugButton", &T::HideDebugButton));
    all.push_back(textCommand("ShowCurrentFrameRate", &T::ShowCurrentFrameRate));
    all.push_back(textCommand("ShowLanguageSystem", &T::ShowLanguageSystem));
    all.push_back({"SettingFps",
                   CheatType::Void,
                   {param("fps", I), param("vSyncCount", I)},
                   [](T& t, const std::vector<CheatValue>& v) {
                       t.SettingFps(whole(v, 0), whole(v, 1));
                       return CheatValue{};
                   }});
    all.push_back(command("ChangeFps30", &T::ChangeFps30));
    all.push_back(command("ChangeFps60", &T::ChangeFps60));
    all.push_back(command("ShowFpsDisplay", &T::ShowFpsDisplay));
    all.push_back(command("HideFpsDisplay", &T::HideFpsDisplay));
    all.push_back(command("ShowMessage", &T::ShowMessage));
    all.push_back(command("ShowSuggest", &T::ShowSuggest));
    all.push_back(command("ShowRate", &T::ShowRate));
    all.push_back(command("ShowForceUpdate", &T::ShowForceUpdate));
    all.push_back(command("ShowInfo", &T::ShowInfo));
    all.push_back(command("RateInApp", &T::RateInApp));
    all.push_back({"SetNotify",
                   CheatType::Void,
                   {param("title", S), param("content", S), param("min", I)},
                   [](T& t, const std::vector<CheatValue>& v) {
                       t.SetNotify(text(v, 0), text(v, 1), whole(v, 2));
                       return CheatValue{};
                   }});
    all.push_back(command("ShowAdsInterstitial", &T::ShowAdsInterstitial));
    all.push_back(command("ShowAdsReward", &T::ShowAdsReward));
    all.push_back(command("LoadScoreAtGameCenter", &T::LoadScoreAtGameCenter));
    all.push_back(command("DoSomeThing", &T::DoSomeThing));
    all.push_back({"ExampleMethodA",
                   CheatType::Void,
                   {param("para1", S), param("para2", I, 123), param("para3", F, 0.4f),
                    param("para4", S, std::string("abc"))},
                   [](T& t, const std::vector<CheatValue>& v) {
                       t.ExampleMethodA(text(v, 0), whole(v, 1), real(v, 2), text(v, 3));
                       return CheatValue{};
                   }});
    all.push_back({"ExampleMethodB",
                   CheatType::Bool,
                   {param("para1", S), param("para2", I), param("para3", F)},
                   [](T& t, const std::vector<CheatValue>& v) {
                       return CheatValue{t.ExampleMethodB(text(v, 0), whole(v, 1), real(v, 2))};
                   }});
    all.push_back({"ExampleMethodC",
                   CheatType::Bool,
                   {param("para1", S), param("para2", I), param("para3", F)},
                   [](T& t, const std::vector<CheatValue>& v) {
                       return CheatValue{t.ExampleMethodC(text(v, 0), whole(v, 1), real(v, 2))};
                   }});
    // The float comes second here, unlike in the other examples, so the body reads real at index 1
    // and whole at index 2.
    all.push_back({"ExampleMethodD",
                   CheatType::Bool,
                   {param("para1", S), param("para3", F), param("para2", I, 1)},
                   [](T& t, const std::vector<CheatValue>& v) {
                       return CheatValue{t.ExampleMethodD(text(v, 0), real(v, 1), whole(v, 2))};
                   }});
    all.push_back(command("ShowDailyReward", &T::ShowDailyReward));
    return all;
}

// Gives commands the manager or throws, so they can chain calls on it without a null check; under
// Run the throw ends up in the log.
SManager& sdk() {
    SManager* manager = SManager::Instance();
    if (!manager) throw std::runtime_error("the framework manager is gone");
    return *manager;
}

// The "+ para2:" part is literal text. For the name "ExampleMethodB" with "x" and 5 the line
// starts "ExampleMethodB x + para2:  5 : " and ends with the formatted float.
std::string exampleLine(const char* name, const std::string& para1, int para2, float para3) {
    return std::string(name) + " " + para1 + " + para2:  " + std::to_string(para2) + " : " +
           FormatCheatNumber(para3);
}

}  // namespace

// The table is built on the first call and is const from then on. The other lookups hand out
// pointers into it, which stay valid because the vector does not grow or move.
const std::vector<CheatMethod>& SCheatTool::GetMethods() const {
    static const std::vector<CheatMethod> methods = registerCommands();
    return methods;
}

// Keeps the table's order and returns pointers to its entries, not copies.
std::vector<const CheatMethod*> SCheatTool::GetMethods(std::string_view methodName) const {
    std::vector<const CheatMethod*> found;
    for (const CheatMethod& m : GetMethods())
        if (MatchesCheatSearch(m.name, methodName)) found.push_back(&m);
    return found;
}

// Compares case and whole name, unlike the search above. If two entries shared a name, the first
// would win.
const CheatMethod* SCheatTool::GetMethodInfo(std::string_view method) const {
    for (const CheatMethod& m : GetMethods())
        if (m.name == method) return &m;
    return nullptr;
}

// The base class finishes its own setup before the button is made.
void SCheatTool::OnInited() {
    SSingleton<SCheatTool>::OnInited();
    CreateCheatButton();
}

// A live button is left as it is, so repeated calls make no second one.
void SCheatTool::CreateCheatButton() {
    if (BtnCheat) return;
    tr::Templates& templates = engine().templates();
    // ShowOverlay gives up silently on an absent template; checking here first puts a warning in
    // the log.
    if (!templates.exists(CHEAT_BUTTON_PATH)) {
        tr::Log::warning(std::string("SCheatTool: the template ") + CHEAT_BUTTON_PATH + " is missing");
        return;
    }
    ShowOverlay(BtnCheat, CHEAT_BUTTON_PATH, CHEAT_BUTTON_NAME);
}

void SCheatTool::ShowCheatButton() {
    if (tr::GameObject* button = BtnCheat.get()) button->setActive(true);
}

void SCheatTool::HideCheatButton() {
    gameObject().setActive(false);
}

// Makes the object only while the slot is empty; later calls reuse it, so an overlay that was
// hidden comes back with its state. If the template is absent or can't be instantiated, the slot
// stays empty and the next call tries again.
void SCheatTool::ShowOverlay(tr::Handle<tr::GameObject>& slot, const std::string& path, const char* name) {
    if (!slot) {
        tr::Templates& templates = engine().templates();
        if (path.empty() || !templates.exists(path)) return;
        tr::TemplateResult made = templates.instantiate(path);
        if (!made) return;
        made.root->setName(name);
        // Keeps the overlay when another scene loads, so the handle in the slot goes on referring
        // to it.
        made.root->keepAcrossLoads();
        slot = made.root;
    }
    // Runs on reuse as well, moving the overlay behind no sibling in order each time it is shown.
    slot->setAsLastSibling();
    slot->setActive(true);
}

void SCheatTool::ShowDebugButton() {
    ShowOverlay(BtnLogger, logConsoleTemplate, LOGGER_NAME);
}
void SCheatTool::HideDebugButton() {
    if (tr::GameObject* overlay = BtnLogger.get()) overlay->setActive(false);
}
void SCheatTool::ShowFpsDisplay() {
    ShowOverlay(gFpsDisplay, fpsDisplayTemplate, FPS_DISPLAY_NAME);
}
void SCheatTool::HideFpsDisplay() {
    if (tr::GameObject* overlay = gFpsDisplay.get()) overlay->setActive(false);
}

// Both settings are read back from the engine, one per line, so the text shows what SettingFps
// left in force.
std::string SCheatTool::ShowCurrentFrameRate() {
    return "vSyncCount = " + std::to_string(engine().vSyncCount()) +
           "\ntargetFrameRate = " + std::to_string(engine().targetFrameRate());
}

std::string SCheatTool::ShowLanguageSystem() {
    // The desktop has no device language of its own: the framework's applied language stands in.
    std::string language = sdk().IsEN() ? "English" : "Vietnamese";
    // The number after the dashes is the target frame rate, as in "English --- 60".
    return language + " --- " + std::to_string(engine().targetFrameRate());
}

void SCheatTool::SettingFps(int fps, int vSyncCount) {
    engine().setVSyncCount(vSyncCount);
    engine().setTargetFrameRate(fps);
}
// Both presets go through SettingFps with a vSyncCount of 0.
void SCheatTool::ChangeFps30() {
    SettingFps(30, 0);
}
void SCheatTool::ChangeFps60() {
    SettingFps(60, 0);
}

void SCheatTool::ShowMessage() {
    sdk().ShowMessage("This is message !!", 3.0f, 20.0f);
}
void SCheatTool::ShowSuggest() {
    sdk().ShowSuggestPopup();
}
void SCheatTool::ShowRate() {
    sdk().ShowRatePopup();
}
void SCheatTool::ShowForceUpdate() {
    sdk().ShowForceUpdate();
}
void SCheatTool::ShowInfo() {
    sdk().ShowInfoPopup();
}
void SCheatTool::RateInApp() {
    sdk().RateUs(true);
}

// `min` is a delay in minutes. A missing reminder component throws, so the user gets a failure
// instead of a reminder that silently doesn't come.
void SCheatTool::SetNotify(const std::string& title, const std::string& content, int min) {
    SPushNotification* noti = sdk().Noti();
    if (!noti) throw std::runtime_error("no reminder component (PushNoti is off)");
    // Set before sending, and left set on the shared component afterwards.
    noti->IsTest = true;
    noti->SendNotification(1, title, content, std::chrono::minutes(min), "icon_01", "", "");
}

// Without an ads manager both ad commands do nothing, and Run still counts them as succeeded.
void SCheatTool::ShowAdsInterstitial() {
    if (SAdsManager* ads = SAdsManager::Instance()) ads->ShowInterstitial(false);
}
void SCheatTool::ShowAdsReward() {
    if (SAdsManager* ads = SAdsManager::Instance()) ads->ShowRewardVideo("test");
}

// A missing game center ends the command quietly, while a missing configuration throws, since the
// leaderboard id can't be read without it.
void SCheatTool::LoadScoreAtGameCenter() {
    SGameCenter* center = sdk().Center();
    if (!center) return;
    SDataModel* config = sdk().Data();
    if (!config) throw std::runtime_error("no configuration to read the leaderboard from");
    // The score goes to the log, not to the console's result. The callback captures nothing, so it
    // doesn't depend on this object still existing when it is called.
    center->RetrieveScore(config->GameCenter.LeaderboardID, [](std::int64_t score) {
        tr::Log::info(" RetrieveScore : " + std::to_string(score));
    });
}

void SCheatTool::DoSomeThing() {}

void SCheatTool::ExampleMethodA(const std::string& para1, int para2, float para3, const std::string& para4) {
    tr::Log::info(exampleLine("ExampleMethodA", para1, para2, para3) + " : " + para4);
}
bool SCheatTool::ExampleMethodB(const std::string& para1, int para2, float para3) {
    tr::Log::info(exampleLine("ExampleMethodB", para1, para2, para3));
    return true;
}
bool SCheatTool::ExampleMethodC(const std::string& para1, int para2, float para3) {
    tr::Log::info(exampleLine("ExampleMethodC", para1, para2, para3));
    return false;
}
// Takes para3 before para2, but the logged line keeps the order of the other examples.
bool SCheatTool::ExampleMethodD(const std::string& para1, float para3, int para2) {
    tr::Log::info(exampleLine("ExampleMethodD", para1, para2, para3));
    return false;
}

// Show gets an empty std::any, meaning no data is passed to the popup.
void SCheatTool::ShowDailyReward() {
    DailyReward* popup = DailyReward::Create();
    if (!popup) throw std::runtime_error("the daily reward popup cannot be made");
    popup->Show(std::any{});
}

// Compares the count first because the bodies read only the indexes they know: surplus values
// would otherwise be ignored. SettingFps given one value logs "SettingFps takes 2 values, not 1".
std::optional<CheatValue> SCheatTool::Run(const CheatMethod& method, const std::vector<CheatValue>& values) {
    if (values.size() != method.parameters.size()) {
        tr::Log::warning("SCheatTool: " + method.name + " takes " + std::to_string(method.parameters.size()) +
                         " values, not " + std::to_string(values.size()));
        return std::nullopt;
    }
    try {
        return method.body(*this, values);
    } catch (const std::exception& e) {
        tr::Log::error("SCheatTool: " + method.name + " failed: " + e.what());
        return std::nullopt;
    }
}

}  // namespace InHouseSDK
