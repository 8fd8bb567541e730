/*
 * Builds a dotted object name from a C++ type by taking its readable name, dropping a leading game
 * namespace and turning each "::" into a dot.
 */
#include "foundation/singleton/TypeName.h"

#include <string_view>
#include <typeindex>

#include "platform/engine/TypeNames.h"

namespace InHouseSDK {
namespace {
// The game's classes carry no namespace in their object names.
constexpr std::string_view kGameNamespace = "tap_race::";
}  // namespace

std::string QualifiedTypeName(const std::type_info& type) {
    std::string name = tr::readableTypeName(type);
    if (name.starts_with(kGameNamespace)) name.erase(0, kGameNamespace.size());
    std::string dotted;
    dotted.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name.compare(i, 2, "::") == 0) {
            dotted += '.';
            // Steps over the second colon, so "A::B" becomes "A.B"; a lone colon is copied
            // unchanged.
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

}  // namespace InHouseSDK
