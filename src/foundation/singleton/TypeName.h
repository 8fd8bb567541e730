#pragma once
// The name a manager's scene object is given: the class name with its namespace, written with dots
// ("InHouseSDK.SManager"); the game's own classes go without theirs ("UIManager").

#include <string>
#include <typeinfo>

namespace InHouseSDK {

std::string QualifiedTypeName(const std::type_info& type);

template <class T>
const std::string& QualifiedTypeName() {
    static const std::string name = QualifiedTypeName(typeid(T));
    return name;
}

}  // namespace InHouseSDK
