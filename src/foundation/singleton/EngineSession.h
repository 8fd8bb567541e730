#pragma once
// Tells engines apart over the life of the process. Tests make a new engine per case, often at the
// address of the last one; state kept per engine (a manager's quitting flag) must not leak into the next.

#include <cstdint>

namespace tr {
class Engine;
}

namespace InHouseSDK {

class EngineSession {
  public:
    // Process-unique and never reused; the same number for as long as `engine` lives. Main thread.
    static std::uint64_t id(tr::Engine& engine);
};

}  // namespace InHouseSDK
