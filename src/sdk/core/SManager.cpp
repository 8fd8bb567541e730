/*
 * Starts the framework's services as the configuration allows and creates its popups and toast on
 * demand under one UI layer that survives scene loads. OnInited brings up the bus and the data
 * manager before reading the configuration, then builds the layer and the services; onStart begins
 * ads and suggest downloads, which rely on what OnInited made. Show methods obtain their element
 * from a template, hide the other popups and show it. A late-update hook keeps panels clear of the
 * ad banner, and onUpdate steps the routines that callers queue. Force-update mode ends most of
 * these paths early.
 */
#include "sdk/core/SManager.h"

#include <exception>
#include <memory>

#include "foundation/bus/SListenerManager.h"
#include "foundation/log/SLogger.h"
#include "platform/assets/Templates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"
#include "sdk/ads/SAdsManager.h"
#include "sdk/core/SContainer.h"
#include "sdk/core/SDKBasePopup.h"
#include "sdk/core/SDataManager.h"
#include "sdk/core/ToastMessage.h"
#include "sdk/core/model/SDataModel.h"
#include "sdk/popups/ForceDialog.h"
#include "sdk/popups/InfoPopup.h"
#include "sdk/popups/RatePopUp.h"
#include "sdk/popups/SuggestPopup.h"
#include "sdk/services/SGameCenter.h"
#include "sdk/services/SNativeMobile.h"
#include "sdk/services/SPushNotification.h"
#include "sdk/services/SSuggestApp.h"

namespace InHouseSDK {

void SManager::onCreate() {
    SSingleton<SManager>::onCreate();
    // When the node is already being destroyed after the base step, it must not bind the runner or
    // add a hook that would call into it.
    if (gameObject().destroying()) return;
    runner_.bind(engine().mainThread());
    bannerHook_ = engine().addPhaseHook(tr::Engine::Phase::LateUpdate, [this] { followBanner(); });
}

void SManager::onDestroy() {
    runner_.unbind();
    runner_.clear();
    // The hook captures this, so it has to go before the object does. The -1 marks that none is
    // registered.
    if (bannerHook_ >= 0) engine().removePhaseHook(bannerHook_);
    bannerHook_ = -1;
    // The switch is process-wide: a later start (or the next test) must not inherit a silenced log.
    if (silencedLog_) SLogger::SetPlatformLogEnabled(true);
    SSingleton<SManager>::onDestroy();
}

void SManager::OnInited() {
    if (SListenerManager* bus = SListenerManager::Instance()) bus->Init(false);
    if (SDataManager* data = SDataManager::Instance()) data->Init(false);
    // Takes the stored flag over into this run's IsRated, so an app rated earlier gets no prompt.
    // The data manager must be initialised by now.
    if (SDataManager::HasInstance()) IsRated = SDataManager::Instance()->IsDoneRatedApp();
    // From here on only the logger's subscribers see the framework's lines.
    SLogger::SetPlatformLogEnabled(false);
    // Remembers that this instance turned the log off, so onDestroy turns it back on only in that
    // case.
    silencedLog_ = true;
    CreateSDKContainer();

    SDataModel* config = Data();
    // Without a configuration the layer still exists and messages can be shown, but no service
    // below is created.
    if (!config) return;
    IsFocreUpdate = config->ForceUpdate.IsOn == 1;
    if (IsFocreUpdate) {
        // Locked into the update dialog for the whole run: no other service starts.
        ShowForceUpdate();
        return;
    }
    CreateNativeMobile();
    if (config->PushNoti.IsOn == 1)
        CreateLocalNotification();
    else
        noti.reset();
    // Any positive value starts the game center, so 2 works as well as 1, while the neighbouring
    // switches must be exactly 1.
    if (config->GameCenter.IsOn > 0) CreateGameCenter();
    if (config->Suggest.IsOn == 1) CreateSuggestResources();
}

void SManager::onStart() {
    StartAdsMediation();
    if (IsFocreUpdate) return;
    StartSuggestDownloads();
}

void SManager::onUpdate() {
    runner_.step();
}

// Gathers what the panels' places depend on: the reserved inset, the layer's size and its child
// count. The count is part of it so that a newly added popup counts as a change even when the
// banner stays the same. Without an ads manager the inset is 0.
SManager::BannerPlacement SManager::currentPlacement() const {
    BannerPlacement now;
    SAdsManager* ads = SAdsManager::HasInstance() ? SAdsManager::Instance() : nullptr;
    now.inset = ads ? ads->ReservedBannerInset(kBannerStripHeight) : 0;
    if (tr::GameObject* layer = containerUI.get()) {
        now.layerSize = layer->rect().size();
        now.layerChildren = layer->childCount();
    }
    return now;
}

void SManager::followBanner() {
    if (!isActiveAndEnabled() || !containerUI) return;
    // Comparing first leaves the panels alone in frames where nothing changed.
    if (currentPlacement() != placed_) keepPopupsClearOfBanner();
}

void SManager::keepPopupsClearOfBanner() {
    tr::GameObject* layer = containerUI.get();
    if (!layer) return;
    // Stored before the walk, so the next late update compares against the placement these panels
    // were given.
    placed_ = currentPlacement();
    for (tr::GameObject* child : layer->children())
        if (SDKBasePopup* popup = child->getComponent<SDKBasePopup>())
            popup->keepPanelClearOfBanner(placed_.inset);
}

void SManager::CreateNativeMobile() {
    // A component already on the node is reused, so calling this again does not stack a second
    // one. The other Create methods for services do the same.
    SNativeMobile* services = getComponent<SNativeMobile>();
    if (!services) services = &gameObject().addComponent<SNativeMobile>();
    services->Init(Data());
    native = services;
}

void SManager::CreateGameCenter() {
    // Its sign-in overlay would cover the update dialog, the only thing this mode may show.
    if (IsFocreUpdate) return;
    SGameCenter* board = getComponent<SGameCenter>();
    if (!board) board = &gameObject().addComponent<SGameCenter>();
    center = board;
    if (SDataModel* config = Data()) board->Init(&config->GameCenter);
}

void SManager::CreateLocalNotification() {
    SPushNotification* reminders = getComponent<SPushNotification>();
    if (!reminders) reminders = &gameObject().addComponent<SPushNotification>();
    noti = reminders;
    if (SDataModel* config = Data()) reminders->Init(&config->PushNoti);
}

void SManager::CreateSuggestResources() {
    SSuggestApp* resources = getComponent<SSuggestApp>();
    if (!resources) resources = &gameObject().addComponent<SSuggestApp>();
    suggest = resources;
    resources->Init();
}

void SManager::StartAdsMediation() {
    // AD MEDIATION CALL SITE: starts at the first frame, in force-update mode too.
    if (SAdsManager* ads = SAdsManager::Instance()) ads->Init(false);
}

void SManager::StartSuggestDownloads() {
    SSuggestApp* resources = suggest.get();
    SDataModel* config = Data();
    if (!resources || !config) return;
    // Resources are requested before the checks below, so they are fetched even in a run that
    // shows no popup.
    resources->GetRemoteResources();
    SDataManager* data = SDataManager::Instance();
    // The current start is already counted: with OpenAppCount at 3, the first and second starts
    // return here and the third goes on.
    if (!data || data->GetOpenAppCount() < config->Suggest.OpenAppCount) return;
    // With ShowFrequency at 30 a draw of 29 shows the popup and 30 does not. A frequency of 0
    // never shows it, as no draw is below 0.
    if (engine().random().range(0, 100) < config->Suggest.ShowFrequency) ShowSuggestPopup();
}

SDataModel* SManager::Data() const {
    SDataManager* data = SDataManager::Instance();
    return data ? data->Data() : nullptr;
}

// With no configuration the texts are English, while IsVertical answers false and the horizontal
// templates are used.
bool SManager::IsEN() const {
    SDataModel* config = Data();
    return !config || config->App.ApplyLang == 1;
}

bool SManager::IsVertical() const {
    SDataModel* config = Data();
    return config && config->App.IsVertical == 1;
}

bool SManager::IsDoneRated() const {
    SDataManager* data = SDataManager::Instance();
    return data && data->IsDoneRatedApp();
}

// Returns the first canvas in draw order that is not on the framework's own layer, or null when
// there is no other.
tr::Canvas* SManager::GetRootCanvas() const {
    tr::GameObject* layer = containerUI.get();
    for (tr::Canvas* canvas : tr::Canvas::drawOrder(gameObject().scene()))
        if (!layer || &canvas->gameObject() != layer) return canvas;
    return nullptr;
}

void SManager::CreateSDKContainer() {
    if (containerUI) return;
    tr::Templates& templates = engine().templates();
    if (!templates.exists(CONTAINER_PATH)) {
        tr::Log::error(std::string("SManager: the framework layer template ") + CONTAINER_PATH +
                       " is missing");
        return;
    }
    tr::TemplateResult made = templates.instantiate(CONTAINER_PATH);
    if (!made) return;
    SContainer* layer = made.root->getComponent<SContainer>();
    if (!layer) {
        tr::Log::error(std::string("SManager: ") + CONTAINER_PATH + " carries no SContainer");
        // The root was just created and nothing else refers to it, so it is removed here and not
        // left in the scene.
        made.root->destroyImmediate();
        return;
    }
    // Its own root canvas, drawn over the game's UI and kept with the manager across loads.
    made.root->keepAcrossLoads();
    // Set only once the component is known to be there; after a failure it stays empty and the
    // next Obtain tries again.
    containerUI = made.root;
    layer->Init();
}

// Builds a template path from a choice of two: pRate with first true, "en" and "vn" gives
// PREFABS_PATH followed by pRate-en.
std::string SManager::Variant(const char* name, bool first, const char* a, const char* b) const {
    return std::string(PREFABS_PATH) + name + "-" + (first ? a : b);
}

// Returns the element in the slot while it is alive, otherwise creates it under the layer, stores
// it and initialises it. Null means that the layer, the template or the component was not
// available, so callers must test the result. It does not show the element: a popup using the base
// Init comes back hidden.
template <class T>
T* SManager::Obtain(tr::Handle<T>& slot, const std::string& path) {
    if (T* live = slot.get()) return live;
    if (!containerUI) CreateSDKContainer();
    tr::GameObject* layer = containerUI.get();
    if (!layer) return nullptr;
    tr::Templates& templates = engine().templates();
    if (!templates.exists(path)) {
        tr::Log::error("SManager: the template " + path + " is missing");
        return nullptr;
    }
    tr::TemplateResult made = templates.instantiate(path, layer);
    if (!made) return nullptr;
    T* element = made.root->getComponent<T>();
    if (!element) {
        tr::Log::error("SManager: " + path + " does not carry the expected component");
        made.root->destroyImmediate();
        return nullptr;
    }
    slot = element;
    element->Init();
    // Its first frame already clear of the banner (Init made it fill the layer).
    keepPopupsClearOfBanner();
    return element;
}

void SManager::ShowMessage(const std::string& mess, float dt, float dtMove) {
    if (IsFocreUpdate) return;
    ToastMessage* toast = Obtain(pToast, Variant("pToast", IsVertical(), "vertical", "horizontal"));
    if (!toast) return;
    // Over any popup made after it.
    toast->gameObject().setAsLastSibling();
    toast->ShowMesage(mess, dt, dtMove);
}

void SManager::ShowMessage(const std::string& mess) {
    ShowMessage(mess, SConstant::TIME_DELTA_TOAST, SConstant::MOVE_DELTA_TOAST);
}

void SManager::ShowDisconnectMessage() {
    ShowMessage(IsEN() ? "Unable to connect to the internet !" : "Không có kết nối mạng !");
}

void SManager::ShowThankMessage() {
    ShowMessage(IsEN() ? "Thanks for your support ^^ " : "Cảm ơn bạn nhiều ^^ ");
}

// Asks for a rating at most once per run. The force argument passes over the stored flag alone: an
// open suggest popup, missing native services or IsRated still end the call.
void SManager::RateUs(bool force) {
    if (IsFocreUpdate) return;
    if (SDKBasePopup* suggestPopup = pSuggest.get(); suggestPopup && !suggestPopup->IsHide()) return;
    // The rate popup opens the store through the native services; without them there is no prompt.
    if (!native) return;
    if (IsRated) return;
    if (IsDoneRated() && !force) return;
    // Only a prompt that really reached the screen uses up this run's chance.
    if (ShowRatePopup()) IsRated = true;
}

bool SManager::ShowRatePopup() {
    if (IsRated) {
        // Once rated, the popup is of no more use in this run, so it is destroyed and its slot
        // emptied.
        if (RatePopUp* popup = pRate.get()) popup->gameObject().destroy();
        pRate.reset();
        return false;
    }
    RatePopUp* popup = Obtain(pRate, Variant("pRate", IsEN(), "en", "vn"));
    if (!popup) return false;
    // Must come before Show, since it hides every popup in the layer, this one included.
    HideAllPopup();
    popup->Show({});
    // Show may leave the popup hidden, so the answer is read from its state and RateUs counts just
    // a visible prompt.
    return !popup->IsHide();
}

void SManager::ShowSuggestPopup() {
    SSuggestApp* resources = suggest.get();
    if (!resources) return;
    std::optional<SuggestItemModel> ready = resources->GetReadySuggest();
    if (!ready) return;
    SuggestPopup* popup = dynamic_cast<SuggestPopup*>(pSuggest.get());
    if (!popup) {
        // Obtain needs a handle of the concrete type, while pSuggest is reached through the base.
        // The popup is made through this local handle and then kept in pSuggest, where the cast
        // above finds it next time.
        tr::Handle<SuggestPopup> made;
        popup = Obtain(made, Variant("pSuggest", IsVertical(), "vertical", "horizontal"));
        if (!popup) return;
        pSuggest = popup;
    }
    HideAllPopup();
    popup->Show(std::any(*ready));
}

void SManager::ShowInfoPopup() {
    InfoPopup* popup = Obtain(pInfo, Variant("pInfo", IsEN(), "en", "vn"));
    if (!popup) return;
    HideAllPopup();
    popup->Show({});
}

void SManager::ShowForceUpdate() {
    ForceDialog* popup = Obtain(pForce, Variant("pForce", IsEN(), "en", "vn"));
    if (!popup) return;
    HideAllPopup();
    SDataModel* config = Data();
    popup->Show(config ? std::any(config->ForceUpdate) : std::any());
}

void SManager::HideAllPopup() {
    tr::GameObject* layer = containerUI.get();
    if (!layer) return;
    // Popups are hidden but stay children of the layer, so a later Obtain can return the same
    // instance.
    for (tr::GameObject* child : layer->children())
        if (SDKBasePopup* popup = child->getComponent<SDKBasePopup>()) popup->Hide();
}

void SManager::Enqueue(Routine routine) {
    RoutineRunner::enqueue(std::move(routine));
}

void SManager::RunOnMainThread(Action action) {
    Enqueue(ActionWrapper(std::move(action)));
}

// The future gives true once the action has run, also for an empty action, or rethrows what the
// action threw. Blocking on it from the main thread would stall the update that has to run the
// action.
std::future<bool> SManager::EnqueueAsync(Action action) {
    // A promise cannot be copied; holding it through a shared pointer keeps the lambda copyable
    // and the promise alive until the action has run.
    auto done = std::make_shared<std::promise<bool>>();
    std::future<bool> task = done->get_future();
    Enqueue(ActionWrapper([action = std::move(action), done] {
        try {
            if (action) action();
            done->set_value(true);
        } catch (...) {
            done->set_exception(std::current_exception());
        }
    }));
    return task;
}

SManager::Routine SManager::ActionWrapper(Action action) {
    return [action = std::move(action), step = 0]() mutable {
        // The first call sees step 0, runs the action and returns true; the second sees 1 and
        // returns false to end the routine. The step advances before the action runs, so an action
        // that throws is not run again.
        if (step++ > 0) return false;
        if (action) action();
        return true;
    };
}

}  // namespace InHouseSDK
