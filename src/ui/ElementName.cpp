#include "ui/ElementName.h"

#include "foundation/singleton/TypeName.h"

namespace tap_race {

std::string ElementName(const std::type_info& type) {
    // Namespaces come back joined with dots; the class is what follows the last one.
    std::string qualified = InHouseSDK::QualifiedTypeName(type);
    auto dot = qualified.rfind('.');
    return dot == std::string::npos ? qualified : qualified.substr(dot + 1);
}

}  // namespace tap_race
