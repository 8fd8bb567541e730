#pragma once
// The byte buffers that the cipher primitives take and give: plain vectors, nothing tied to a backend.

#include <cstdint>
#include <vector>

namespace tr {

using Bytes = std::vector<std::uint8_t>;

}  // namespace tr
