#include "foundation/singleton/EngineSession.h"

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"

namespace InHouseSDK {
namespace {

// Never instantiated: its entry in the engine's component registry only carries a token that is
// released when the engine (and with it the registry) goes. No class can be named like this.
class SessionMarker : public tr::Component {
  protected:
    SessionMarker() = default;
};
constexpr const char* kMarkerName = "~EngineSession";

struct Session {
    tr::Engine* engine;
    std::weak_ptr<const int> alive;
    std::uint64_t id;
};

std::vector<Session>& sessions() {
    static std::vector<Session> list;
    return list;
}

}  // namespace

std::uint64_t EngineSession::id(tr::Engine& engine) {
    static std::uint64_t nextId = 1;
    auto& list = sessions();
    for (const Session& s : list)
        if (s.engine == &engine && !s.alive.expired()) return s.id;
    std::erase_if(list, [](const Session& s) { return s.alive.expired(); });
    auto token = std::make_shared<const int>(0);
    tr::ComponentType& marker = engine.components().add<SessionMarker>(kMarkerName);
    marker.isInstance = [token](const tr::Component&) { return false; };
    list.push_back({&engine, token, nextId});
    return nextId++;
}

}  // namespace InHouseSDK
