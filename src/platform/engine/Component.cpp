/*
 * Passes a component's requests on to its owner's scene and the engine's scheduler, changing only
 * the enabled flag itself. These calls go through owner_, which is null until the component is
 * attached to an object, so they have to wait until then.
 */
#include "platform/engine/Component.h"

#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TypeNames.h"
#include "platform/ui/RectTransform.h"

namespace tr {

Component::~Component() = default;

RectTransform& Component::rect() const {
    return owner_->rect();
}

Engine& Component::engine() const {
    return owner_->scene().engine();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on || destroying_) return;
    // Stored before the scene is told, so isActiveAndEnabled() already uses the new value while
    // the scene reacts.
    enabled_ = on;
    owner_->scene().componentEnabledChanged(*this);
}

void Component::destroy() {
    owner_->scene().requestDestroy(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && owner_->activeInHierarchy();
}

std::string_view Component::typeName() const {
    // Class names come from the type itself, without namespaces, cached per type.
    static std::unordered_map<std::type_index, std::string> names;
    std::type_index type(typeid(*this));
    auto it = names.find(type);
    if (it != names.end()) return it->second;
    std::string name = readableTypeName(type);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    // Map entries stay put when the table grows, so the returned view stays valid.
    return names.emplace(type, std::move(name)).first->second;
}

void Component::delay(double seconds, std::function<void()> action) {
    if (!action || destroying_) return;
    // The scheduler takes a moment, not a length: 0.5 seconds asked at game time 10 is due at
    // 10.5.
    engine().scheduler().after(*this, engine().time().time() + seconds, std::move(action));
}

void Component::atEndOfFrame(std::function<void()> action) {
    if (!action || destroying_) return;
    engine().scheduler().atEndOfFrame(*this, std::move(action));
}

void Component::cancelDelays() {
    engine().scheduler().cancel(*this);
}

}  // namespace tr
