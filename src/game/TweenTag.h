#pragma once
// The tag of a node's tween sequences: the decimal text of its instance id. A sequence with the same
// tag is stopped before a new one is built, so no old animation outlives its restart.

#include <string>

#include "platform/engine/Object.h"

namespace tap_race {

inline std::string TweenTag(const tr::Object& node) {
    return std::to_string(node.instanceId());
}

}  // namespace tap_race
