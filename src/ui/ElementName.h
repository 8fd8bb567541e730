#pragma once
// The name the UI manager knows an element class by: its plain class name, without namespaces
// ("PopupOver"). Its templates and cache entries are keyed by it.

#include <string>
#include <typeinfo>

namespace tap_race {

std::string ElementName(const std::type_info& type);

template <class T>
const std::string& ElementName() {
    static const std::string name = ElementName(typeid(T));
    return name;
}

}  // namespace tap_race
