#pragma once
// A class's name as written in code ("tap_race::AudioManager"), for logs and object names.

#include <string>
#include <typeindex>

namespace tr {

std::string readableTypeName(std::type_index type);

}  // namespace tr
