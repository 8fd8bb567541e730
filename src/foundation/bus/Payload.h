#pragma once
// The value an event carries: none, a text, a boolean or a 32-bit integer. Each event kind fixes
// which; a handler that reads it tests the kind first (std::holds_alternative / std::get_if).

#include <cstdint>
#include <string>
#include <variant>

namespace InHouseSDK {

using Payload = std::variant<std::monostate, std::string, bool, std::int32_t>;

}  // namespace InHouseSDK
