/*
 * Keeps one element per class name in each of three layers and brings them up through show: find
 * or make the element, retire a replaced one that is on the remove list, hide what the layer's
 * kind requires, then show it. Hide, Clear and Show run element code that may call back in here or
 * destroy elements, so the code holds handles, tests them again after such calls and walks copies
 * of the cache.
 */
#include "ui/UIManager.h"

#include <utility>

#include "platform/assets/Templates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"

namespace tap_race {
namespace {

constexpr const char* kTutorialPopup = "PopupTutorial";

std::vector<tr::Handle<BaseElement>> snapshot(const std::map<std::string, tr::Handle<BaseElement>>& cache) {
    std::vector<tr::Handle<BaseElement>> out;
    out.reserve(cache.size());
    for (auto& [key, element] : cache)
        out.push_back(element);
    return out;
}

// Hidden before it goes, so the element drops its bus handlers and stops its sequences.
void retire(const tr::Handle<BaseElement>& element) {
    if (BaseElement* e = element.get(); e && !e->IsHide()) e->Hide();
    // Fetched again, because the Hide above may already have destroyed the element.
    if (BaseElement* e = element.get()) e->gameObject().destroy();
}

}  // namespace

void UIManager::OnInited() {
    Release();
    SetRemoveElements();
}

void UIManager::SetRemoveElements() {
    // Assigned rather than appended, so running it twice leaves no duplicate name.
    popups.removeList = {kTutorialPopup};
}

void UIManager::show(Layer& layer, const std::string& key, const std::any& data, bool force) {
    BaseElement* current = layer.current.get();
    bool replacing = current && layer.currentKey != key;
    // A dead current handle counts as no current, so the lookup falls back to the cache.
    BaseElement* item = current && !replacing ? current : existing(layer, key);
    if (!item) {
        // Made before the current element is removed, so a missing template leaves the UI as it was.
        item = getNewElement(layer, key);
        if (!item) return;
        layer.cache[key] = item;
    }
    // A handle instead of the raw pointer, because removing the old element runs its Hide, which
    // may destroy this one.
    tr::Handle<BaseElement> shown(item);
    if (replacing) removeElement(layer, layer.currentKey);
    if (!shown) return;
    // Comes after the removal, so a replaced element on the remove list goes even when the new one
    // is already visible and nothing more is shown.
    if (!shown->IsHide() && !force) return;

    shown->Clear();
    if (!shown) return;
    // Set before the hiding below, so code run by those Hide calls already sees the new element as
    // current.
    layer.current = shown;
    layer.currentKey = key;
    // A forced repeat of a visible screen or popup is hidden here and then shown again; a forced
    // notify gets Clear and Show with no Hide between.
    switch (layer.kind) {
        case LayerKind::Screen:
            HideAllNotifys();
            ClearPopup();
            HideAllScreens();
            break;
        case LayerKind::Popup:
            ClearPopup();
            break;
        case LayerKind::Notify:
            break;
    }
    if (!shown) return;
    shown->gameObject().setAsLastSibling();
    shown->Show(data);
}

BaseElement* UIManager::existing(const Layer& layer, const std::string& key) const {
    auto it = layer.cache.find(key);
    // An entry whose element has been destroyed gives null as well, so show makes a new one and
    // overwrites the entry.
    return it == layer.cache.end() ? nullptr : it->second.get();
}

BaseElement* UIManager::getNewElement(Layer& layer, const std::string& key) {
    // The key "PopupTutorial" in the popup layer gives "Prefabs/UI/Popup/PopupTutorial".
    std::string path = std::string(layer.path) + key;
    std::string missing = "Cant found " + key + " " + layer.label + ". !!!" + path;
    tr::GameObject* container = containerOf(layer);
    if (!container) {
        tr::Log::error(missing + " (the UIManager has no " + layer.label + " container)");
        return nullptr;
    }
    tr::TemplateResult made = templates().instantiate(path, container);
    if (!made) {
        tr::Log::error(missing);
        return nullptr;
    }
    BaseElement* element = nullptr;
    switch (layer.kind) {
        case LayerKind::Screen:
            element = made.root->getComponent<BaseScreen>();
            break;
        case LayerKind::Popup:
            element = made.root->getComponent<BasePopup>();
            break;
        case LayerKind::Notify:
            element = made.root->getComponent<BaseNotify>();
            break;
    }
    // The template exists but its root lacks the layer's base class. The node is destroyed at
    // once, so nothing half-made stays in the container, and show returns before touching the
    // cache.
    if (!element) {
        made.root->destroyImmediate();
        tr::Log::error(missing);
        return nullptr;
    }
    made.root->rect().setLocalScale(1.0f);
    made.root->rect().setLocalPosition({0, 0, 0});
    // BaseElement::Init ends hidden, which lets a new element pass show's visibility test without
    // force.
    element->Init();
    return element;
}

// Does nothing for a name not on the list, which stays cached. When another popup replaces
// PopupTutorial, the tutorial is hidden and destroyed, and its next show builds it from the
// template again.
void UIManager::removeElement(Layer& layer, const std::string& v) {
    for (const std::string& entry : layer.removeList) {
        if (entry != v) continue;
        auto it = layer.cache.find(v);
        if (it == layer.cache.end()) return;
        tr::Handle<BaseElement> element = it->second;
        // Erased before retiring, so a show made from the element's Hide cannot find the one about
        // to be destroyed.
        layer.cache.erase(it);
        retire(element);
        // The engine keeps no unused pictures of its own; parsed templates are what a screen frees.
        if (layer.kind == LayerKind::Screen) templates().clearCache();
        return;
    }
}

void UIManager::HideAllScreens() {
    hideAll(screens);
}

void UIManager::ClearPopup() {
    hideAll(popups);
}

void UIManager::HideAllNotifys() {
    hideAll(notifies);
}

void UIManager::hideAll(Layer& layer) {
    // A Hide may show or release elements, which changes the cache under the walk.
    for (const tr::Handle<BaseElement>& element : snapshot(layer.cache))
        if (BaseElement* e = element.get(); e && !e->IsHide()) e->Hide();
}

void UIManager::Release() {
    ReleaseScreen();
    ReleasePopup();
    ReleaseNotify();
}

void UIManager::ReleaseScreen() {
    releaseLayer(screens);
}

void UIManager::ReleasePopup() {
    releaseLayer(popups);
}

void UIManager::ReleaseNotify() {
    releaseLayer(notifies);
}

void UIManager::releaseLayer(Layer& layer) {
    std::vector<tr::Handle<BaseElement>> cached = snapshot(layer.cache);
    // Emptied first for the same reason as in removeElement: Hide calls made while retiring must
    // not find the old elements in the cache.
    layer.cache.clear();
    for (const tr::Handle<BaseElement>& element : cached)
        retire(element);
    if (tr::GameObject* container = containerOf(layer))
        for (tr::GameObject* child : container->children())
            child->destroy();
}

void UIManager::ShowToast(const std::string&) {}

void UIManager::SetInteractionUI(bool isOn) {
    if (tr::EventSystem* events = MyEvent()) events->setEnabled(isOn);
    // Drops the earlier timer, so each call gets the full wait: blocks at 0 s and 1.5 s end at 3.5
    // s, not at 2 s.
    cancelDelays();
    DelayToHandle(kInteractionSafetySeconds, [this] {
        if (tr::EventSystem* events = MyEvent()) events->setEnabled(true);
    });
}

tr::EventSystem* UIManager::MyEvent() const {
    tr::UiSystem* ui = tr::UiSystem::of(engine());
    return ui ? &ui->events() : nullptr;
}

// Hiding does not reset current, so this, like CurPopup and CurNotify, can return an element that
// is no longer visible; IsHide tells.
BaseScreen* UIManager::CurScreen() const {
    return dynamic_cast<BaseScreen*>(screens.current.get());
}

BasePopup* UIManager::CurPopup() const {
    return dynamic_cast<BasePopup*>(popups.current.get());
}

BaseNotify* UIManager::CurNotify() const {
    return dynamic_cast<BaseNotify*>(notifies.current.get());
}

tr::GameObject* UIManager::containerOf(const Layer& layer) const {
    switch (layer.kind) {
        case LayerKind::Screen:
            return cScreen.get();
        case LayerKind::Popup:
            return cPopup.get();
        case LayerKind::Notify:
            return cNotify.get();
    }
    return nullptr;
}

// Chosen anew on each call, so a change made by useTemplates applies from the next element made,
// while cached ones stay as they are.
tr::Templates& UIManager::templates() const {
    return templates_ ? *templates_ : engine().templates();
}

void UIManager::Describe(tr::ComponentInfo<UIManager>& info) {
    SSingleton::Describe(info);
    info.field("cScreen", &UIManager::cScreen)
        .field("cPopup", &UIManager::cPopup)
        .field("cNotify", &UIManager::cNotify)
        .field("cOverlap", &UIManager::cOverlap)
        .field("gContainer", &UIManager::gContainer)
        .field("gWrapper", &UIManager::gWrapper)
        .field("MyCanvas", &UIManager::MyCanvas)
        .handler("ClearPopup", &UIManager::ClearPopup)
        .handler("HideAllScreens", &UIManager::HideAllScreens)
        .handler("HideAllNotifys", &UIManager::HideAllNotifys)
        .handler("SetInteractionUI", &UIManager::SetInteractionUI);
}

}  // namespace tap_race
