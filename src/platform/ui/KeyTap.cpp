#include "platform/ui/KeyTap.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace tr {
namespace {

// The enabled key taps of every engine; the UI system asks for its own engine's.
std::vector<KeyTap*>& enabledTaps() {
    static std::vector<KeyTap*> taps;
    return taps;
}

}  // namespace

void KeyTap::setKey(std::string key) {
    for (char& c : key)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    key_ = std::move(key);
}

KeyTap::~KeyTap() {
    std::erase(enabledTaps(), this);
}

void KeyTap::onEnable() {
    enabledTaps().push_back(this);
}

void KeyTap::onDisable() {
    std::erase(enabledTaps(), this);
}

void KeyTap::touchForPressedKeys(Engine& engine, Input& input, EventSystem& events) {
    // While a field is being edited, keys are typing.
    if (events.focus()) return;
    std::vector<Vec2> touches;
    for (KeyTap* tap : enabledTaps()) {
        if (&tap->engine() != &engine || tap->key_.empty() || !tap->isActiveAndEnabled() ||
            !input.keyPressed(tap->key_) || !tap->wantsTouch(events))
            continue;
        Vec2 centre = events.screenCentre(tap->gameObject());
        if (tap->onlyWhenOnTop_ && events.handlerNodeAt(events.screenToWorld(centre)) != &tap->gameObject())
            continue;
        touches.push_back(centre);
    }
    for (Vec2 at : touches)
        input.tapNow(at);
}

}  // namespace tr
