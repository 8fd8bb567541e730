/*
 * Keeps the subscribers in a list that is not changed once published: Subscribe and Unsubscribe
 * edit a copy and swap the pointer under the mutex, while Raise walks the list it picked up, so a
 * subscriber may subscribe or unsubscribe from inside its own call without deadlock.
 */
#include "foundation/log/OnLogEvent.h"

#include <exception>

#include "platform/engine/Log.h"

namespace InHouseSDK {

std::shared_ptr<const OnLogEvent::List> OnLogEvent::current() const {
    std::lock_guard lock(mutex_);
    return list_;
}

int OnLogEvent::Subscribe(OnLogFunc subscriber) {
    int id = nextId_++;
    // An empty function uses up an id but is not stored, so Unsubscribe with that id returns
    // false.
    if (!subscriber) return id;
    std::lock_guard lock(mutex_);
    auto grown = std::make_shared<List>(list_ ? *list_ : List{});
    grown->push_back({id, std::move(subscriber)});
    list_ = std::move(grown);
    return id;
}

bool OnLogEvent::Unsubscribe(int id) {
    std::lock_guard lock(mutex_);
    if (!list_) return false;
    auto shrunk = std::make_shared<List>(*list_);
    if (std::erase_if(*shrunk, [id](const Entry& e) { return e.id == id; }) == 0) return false;
    list_ = std::move(shrunk);
    return true;
}

bool OnLogEvent::HasSubscribers() const {
    std::shared_ptr<const List> list = current();
    return list && !list->empty();
}

void OnLogEvent::Raise(Channel channel, Priority priority, const std::string& message) const {
    // Holding this pointer keeps the list alive through the loop; a subscriber removed meanwhile
    // can still get this line.
    std::shared_ptr<const List> list = current();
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
