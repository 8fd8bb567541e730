#pragma once
// The framework's root manager: starts the framework's bus and configuration, builds the
// framework's UI layer and the services the configuration switches on, and is the game's entry
// point to the framework (configuration, services, toasts, the rate prompt, the framework popups,
// and a queue that hands work from other threads to the main thread).

#include <functional>
#include <future>
#include <string>
#include <vector>

#include "foundation/singleton/SSingleton.h"
#include "platform/engine/Object.h"
#include "sdk/core/RoutineRunner.h"

namespace tr {
class Canvas;
}  // namespace tr

namespace InHouseSDK {

struct SDataModel;
class SNativeMobile;
class SGameCenter;
class SSuggestApp;
class SPushNotification;
class ToastMessage;
class SDKBasePopup;
class RatePopUp;
class InfoPopup;
class ForceDialog;

class SManager : public SSingleton<SManager> {
  public:
    // The folder of the framework's templates, and the framework's UI layer (its own root canvas,
    // drawn over the game's UI).
    static constexpr const char* PREFABS_PATH = "InHouseSDK/Prefabs/";
    static constexpr const char* CONTAINER_PATH = "InHouseSDK/Prefabs/S_Container";
    // The banner strip's height in the layer's units: a phone banner is 50 of 360 points across,
    // 150 of the layer's 1080.
    static constexpr float kBannerStripHeight = 150;

    // A step routine: each call runs one step; true asks for another step in the next frame.
    using Routine = RoutineRunner::Routine;
    using Action = std::function<void()>;

    // The native mobile services; none without a configuration and in force-update mode.
    tr::Handle<SNativeMobile> native;
    // The reminder schedule; none unless the configuration's PushNoti is on.
    tr::Handle<SPushNotification> noti;
    // The leaderboards; none until the configuration or the game asks for them.
    tr::Handle<SGameCenter> center;
    // The cross-promotion resources; none unless Suggest.IsOn is 1.
    tr::Handle<SSuggestApp> suggest;
    // The framework's UI layer (the node carrying the SContainer).
    tr::Handle<tr::GameObject> containerUI;
    // The rate prompt has been shown in this run, or the user had rated before the run began.
    bool IsRated = false;
    bool IsFocreUpdate = false;
    // Made on first use and then reused; only the rate popup is ever destroyed.
    tr::Handle<ToastMessage> pToast;
    tr::Handle<RatePopUp> pRate;
    tr::Handle<SDKBasePopup> pSuggest;
    tr::Handle<InfoPopup> pInfo;
    tr::Handle<ForceDialog> pForce;

    // The configuration, or none when no copy could be loaded.
    SDataModel* Data() const;
    SNativeMobile* Native() const { return native.get(); }
    SGameCenter* Center() const { return center.get(); }
    SSuggestApp* Suggest() const { return suggest.get(); }
    SPushNotification* Noti() const { return noti.get(); }

    // English when no configuration is loaded or App.ApplyLang is 1; Vietnamese otherwise.
    bool IsEN() const;
    // Portrait only when a configuration is loaded and App.IsVertical is 1.
    bool IsVertical() const;
    bool IsDoneRated() const;

    void CreateSDKContainer();
    // The first root canvas of the scene other than the framework's own layer, or none.
    tr::Canvas* GetRootCanvas() const;
    // Each adds its service component when missing and gives it its configuration section.
    void CreateNativeMobile();
    void CreateGameCenter();

    // Nothing in force-update mode; open popups stay open.
    void ShowMessage(const std::string& mess, float dt, float dtMove);
    void ShowMessage(const std::string& mess);
    void ShowDisconnectMessage();
    void ShowThankMessage();

    // The rate prompt rule: at most once per run, never in force-update mode, over a visible
    // suggest popup or without the native services, and not after a rating unless forced.
    void RateUs(bool force);
    // Shows the rate popup (true when it is now on screen), or removes it once the prompt has run.
    bool ShowRatePopup();
    void ShowSuggestPopup();
    void ShowInfoPopup();
    void ShowForceUpdate();
    // Hides every framework popup on the layer; the toast is not a popup and is left alone.
    void HideAllPopup();

    // Any thread. The routine starts on the main thread at the engine's next drain of its
    // main-thread queue (in the frame after the call when called during a drain); later steps run
    // once per frame on this manager, and stop with it.
    static void Enqueue(Routine routine);
    static void RunOnMainThread(Action action);
    // The task completes with true once the action has run, or with the action's failure.
    static std::future<bool> EnqueueAsync(Action action);
    // A routine whose first step runs `action` and asks for one more step; the second ends it.
    static Routine ActionWrapper(Action action);

  protected:
    void OnInited() override;
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

  private:
    template <class T>
    T* Obtain(tr::Handle<T>& slot, const std::string& path);
    std::string Variant(const char* name, bool first, const char* a, const char* b) const;
    // While a banner shows or is expected, every framework popup's panel ends at the strip's edge, so none of its
    // controls lies under the strip (out of reach, and a tap there an accidental ad click).
    void keepPopupsClearOfBanner();
    // What the panels' places depend on: the banner's inset, the layer's size (the screen turned)
    // and the popups on the layer.
    struct BannerPlacement {
        float inset = 0;
        tr::Vec2 layerSize;
        int layerChildren = -1;
        bool operator==(const BannerPlacement&) const = default;
    };
    BannerPlacement currentPlacement() const;
    // Once a frame after the updates, the tweens and the main-thread queue, before the layout: the
    // panels are placed again only when the placement changed, and in the very frame it did.
    void followBanner();
    // Each adds its service component when missing and gives it its configuration section.
    void CreateLocalNotification();
    void CreateSuggestResources();
    void StartAdsMediation();
    void StartSuggestDownloads();

    RoutineRunner runner_;
    BannerPlacement placed_;
    int bannerHook_ = -1;
    bool silencedLog_ = false;  // this manager turned the platform log's informational lines off
};

}  // namespace InHouseSDK
