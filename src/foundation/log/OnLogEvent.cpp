#include "foundation/log/OnLogEvent.h"

#include <exception>

#include "platform/engine/Log.h"

namespace InHouseSDK {

int OnLogEvent::Subscribe(OnLogFunc subscriber) {
    int id = nextId_++;
    if (!subscriber) return id;
    std::shared_ptr<const List> seen = list_.load();
    std::shared_ptr<const List> next;
    do {
        auto grown = std::make_shared<List>(seen ? *seen : List{});
        grown->push_back({id, subscriber});
        next = std::move(grown);
    } while (!list_.compare_exchange_weak(seen, next));
    return id;
}

bool OnLogEvent::Unsubscribe(int id) {
    std::shared_ptr<const List> seen = list_.load();
    std::shared_ptr<const List> next;
    do {
        if (!seen) return false;
        auto shrunk = std::make_shared<List>(*seen);
        if (std::erase_if(*shrunk, [id](const Entry& e) { return e.id == id; }) == 0) return false;
        next = std::move(shrunk);
    } while (!list_.compare_exchange_weak(seen, next));
    return true;
}

bool OnLogEvent::HasSubscribers() const {
    std::shared_ptr<const List> list = list_.load();
    return list && !list->empty();
}

void OnLogEvent::Raise(Channel channel, Priority priority, const std::string& message) const {
    std::shared_ptr<const List> list = list_.load();
    if (!list) return;
    for (const Entry& e : *list) {
        try {
            e.call(channel, priority, message);
        } catch (const std::exception& failure) {
            tr::Log::error(std::string("OnLog subscriber failed: ") + failure.what());
        } catch (...) {
            tr::Log::error("OnLog subscriber failed");
        }
    }
}

}  // namespace InHouseSDK
