#include "platform/services/LocalNotifications.h"

#include "platform/engine/Engine.h"
#include "platform/services/FileNotifications.h"

namespace tr {

namespace {

struct Slot {
    std::unique_ptr<LocalNotifications> service;
    std::uint64_t engineId = 0;
};

Slot& slot() {
    static Slot s;
    return s;
}

}  // namespace

LocalNotifications* LocalNotifications::current() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return nullptr;
    Slot& s = slot();
    if (!s.service || s.engineId != engine->id()) {
        s.service.reset();
        s.service = std::make_unique<FileNotifications>(*engine);
        s.engineId = engine->id();
    }
    return s.service.get();
}

void LocalNotifications::setCurrent(std::unique_ptr<LocalNotifications> service) {
    Engine* engine = Engine::currentOrNull();
    Slot& s = slot();
    s.service = std::move(service);
    s.engineId = engine ? engine->id() : 0;
}

}  // namespace tr
