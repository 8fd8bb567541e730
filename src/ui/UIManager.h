#pragma once
// The game's single owner of on-screen elements: screens, popups above them and notifies above those,
// each made once from its layer's template path by class name, then cached and reused.

#include <any>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/singleton/SSingleton.h"
#include "platform/engine/Object.h"
#include "ui/BaseNotify.h"
#include "ui/BasePopup.h"
#include "ui/BaseScreen.h"
#include "ui/ElementName.h"

namespace tr {
class Canvas;
class EventSystem;
class Templates;
}  // namespace tr

namespace tap_race {

// Showing a screen clears everything above it; a popup replaces the visible popup; notifies stack.
// The names on a remove list are destroyed instead of cached when another element replaces them.
class UIManager : public InHouseSDK::SSingleton<UIManager> {
  public:
    static constexpr const char* SCREEN_RESOURCES_PATH = "Prefabs/UI/Screen/";
    static constexpr const char* POPUP_RESOURCES_PATH = "Prefabs/UI/Popup/";
    static constexpr const char* NOTIFY_RESOURCES_PATH = "Prefabs/UI/Notify/";
    static constexpr const char* NAME_SCREEN_CONTAINER = "CONTAINER_SCREEN";
    static constexpr const char* NAME_POPUP_CONTAINER = "CONTAINER_POPUP";
    static constexpr const char* NAME_OVERLAP_CONTAINER = "CONTAINER_OVERLAP";
    static constexpr const char* NAME_NOTIFY_CONTAINER = "CONTAINER_NOTIFY";
    static constexpr const char* NAME_UI_CONTAINER = "UI_CONTAINER";
    static constexpr const char* NAME_UI_WRAPPER = "UI_WRAPPER";
    // A block of touches made by SetInteractionUI lasts at most this long unless renewed.
    static constexpr double kInteractionSafetySeconds = 2.0;

    // Designer-set nodes of the UI tree. Only the three layer containers are used by the operations.
    tr::Handle<tr::GameObject> cScreen, cPopup, cNotify, cOverlap;
    tr::Handle<tr::GameObject> gContainer, gWrapper;
    tr::Handle<tr::Canvas> MyCanvas;

    // `data` reaches the element's Show unchanged. Shows nothing when the element is already
    // visible and `force` is false, or when its template is missing (logged).
    template <class T>
    void ShowScreen(const std::any& data = {}, bool force = false) {
        static_assert(std::is_base_of_v<BaseScreen, T>);
        show(screens, ElementName<T>(), data, force);
    }
    template <class T>
    void ShowPopup(const std::any& data = {}, bool force = false) {
        static_assert(std::is_base_of_v<BasePopup, T>);
        show(popups, ElementName<T>(), data, force);
    }
    template <class T>
    void ShowNotify(const std::any& data = {}, bool force = false) {
        static_assert(std::is_base_of_v<BaseNotify, T>);
        show(notifies, ElementName<T>(), data, force);
    }

    // The cached element, or none when it was never made or has been removed. Never makes one.
    template <class T>
    T* GetExistScreen() const {
        return dynamic_cast<T*>(existing(screens, ElementName<T>()));
    }
    template <class T>
    T* GetExistPopup() const {
        return dynamic_cast<T*>(existing(popups, ElementName<T>()));
    }
    template <class T>
    T* GetExistNotify() const {
        return dynamic_cast<T*>(existing(notifies, ElementName<T>()));
    }

    // Hides the cached element whatever its state.
    template <class T>
    void HidePopup() {
        if (BaseElement* e = existing(popups, ElementName<T>())) e->Hide();
    }
    template <class T>
    void HideNotify() {
        if (BaseElement* e = existing(notifies, ElementName<T>())) e->Hide();
    }

    // Hide every visible cached element of the layer.
    void HideAllScreens();
    void ClearPopup();
    void HideAllNotifys();

    // Forget a layer's cache (or all three) and destroy everything in its container. Visible
    // elements are hidden first, so what they started stops with them.
    void Release();
    void ReleaseScreen();
    void ReleasePopup();
    void ReleaseNotify();

    void ShowToast(const std::string& v);

    // Touches to the whole UI on or off; switched back on after kInteractionSafetySeconds either way.
    void SetInteractionUI(bool isOn);
    // The UI input dispatcher of this engine, or none when no UI system is installed.
    tr::EventSystem* MyEvent() const;

    BaseScreen* CurScreen() const;
    BasePopup* CurPopup() const;
    BaseNotify* CurNotify() const;

    // Element templates come from the engine's templates unless another source is given (nullptr
    // goes back to the engine's). The source must outlive the manager's use of it.
    void useTemplates(tr::Templates* source) { templates_ = source; }

    static void Describe(tr::ComponentInfo<UIManager>& info);

  protected:
    // Destroys what the designer left in the containers and fills the remove lists.
    void OnInited() override;

  private:
    enum class LayerKind { Screen, Popup, Notify };
    struct Layer {
        LayerKind kind;
        const char* label;  // "screen", for messages
        const char* path;
        std::map<std::string, tr::Handle<BaseElement>> cache;
        std::vector<std::string> removeList;
        std::string currentKey;
        tr::Handle<BaseElement> current;
    };

    void show(Layer& layer, const std::string& key, const std::any& data, bool force);
    BaseElement* existing(const Layer& layer, const std::string& key) const;
    BaseElement* getNewElement(Layer& layer, const std::string& key);
    void removeElement(Layer& layer, const std::string& v);
    void hideAll(Layer& layer);
    void releaseLayer(Layer& layer);
    void SetRemoveElements();
    using DelayingComponent::DelayToHandle;  // the manager's own, not its callers'
    tr::GameObject* containerOf(const Layer& layer) const;
    tr::Templates& templates() const;

    Layer screens{LayerKind::Screen, "screen", SCREEN_RESOURCES_PATH, {}, {}, {}, {}};
    Layer popups{LayerKind::Popup, "popup", POPUP_RESOURCES_PATH, {}, {}, {}, {}};
    Layer notifies{LayerKind::Notify, "notify", NOTIFY_RESOURCES_PATH, {}, {}, {}, {}};
    tr::Templates* templates_ = nullptr;
};

}  // namespace tap_race
