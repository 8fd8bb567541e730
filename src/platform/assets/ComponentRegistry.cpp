/*
 * Answers lookups on registered component types. A search for a field, handler or event starts at
 * the given type and climbs through base(), which asks the registry for the described base. The
 * registry is also compared with the list of described classes to report those never added.
 */
#include "platform/assets/ComponentRegistry.h"

#include <algorithm>

#include "platform/engine/TypeNames.h"

namespace tr {

// Built on the first call, because DescribedType objects in other source files may add to it
// during static initialization.
std::vector<std::type_index>& describedTypes() {
    static std::vector<std::type_index> types;
    return types;
}

const ComponentType* ComponentType::base() const {
    // typeid(void) marks a type with no described base. A base that was never registered also
    // gives null, which ends the climb there.
    return baseType == typeid(void) || !registry ? nullptr : registry->find(baseType);
}

const ComponentType::FieldSetter* ComponentType::findField(std::string_view n) const {
    // The nearest type wins, so a derived description can replace a base field of the same name.
    for (const ComponentType* t = this; t; t = t->base())
        if (auto it = t->fields.find(n); it != t->fields.end()) return &it->second;
    return nullptr;
}

const ComponentType::Handler* ComponentType::findHandler(std::string_view n) const {
    for (const ComponentType* t = this; t; t = t->base())
        if (auto it = t->handlers.find(n); it != t->handlers.end()) return &it->second;
    return nullptr;
}

const ComponentType::EventBinder* ComponentType::findEvent(std::string_view n) const {
    for (const ComponentType* t = this; t; t = t->base())
        if (auto it = t->events.find(n); it != t->events.end()) return &it->second;
    return nullptr;
}

std::vector<std::string> ComponentType::boundHandlers(Component& c) const {
    std::vector<std::string> out;
    for (const ComponentType* t = this; t; t = t->base())
        for (auto& labels : t->eventLabels)
            for (auto& label : labels(c))
                out.push_back(label);
    return out;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::unregistered() const {
    std::vector<std::string> out;
    for (std::type_index type : describedTypes())
        if (!byType_.contains(type)) out.push_back(readableTypeName(type));
    std::sort(out.begin(), out.end());
    // unique drops only neighbouring duplicates, hence the sort first.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void ComponentRegistry::warnUnregistered() const {
    for (const std::string& name : unregistered())
        Log::warning(name +
                     " describes fields or handlers but is not registered: no template can reach them");
}

const ComponentType* ComponentRegistry::typeOf(const Component& c) const {
    // typeid sees the object's dynamic class, so an unregistered subclass of a registered type
    // gives null.
    return find(std::type_index(typeid(c)));
}

}  // namespace tr
