#pragma once
// The logger's OnLog event: subscribers hear every line with its channel and priority. Any thread
// may subscribe, unsubscribe or raise; a raise sees either the old or the new list, never a torn one.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/log/LogChannel.h"

namespace InHouseSDK {

class OnLogEvent {
  public:
    using OnLogFunc = std::function<void(Channel channel, Priority priority, const std::string& message)>;

    // Returns the id to unsubscribe with.
    int Subscribe(OnLogFunc subscriber);
    // False when no subscriber has this id.
    bool Unsubscribe(int id);
    bool HasSubscribers() const;
    // A subscriber that throws is reported to the platform log; the others still hear the line.
    void Raise(Channel channel, Priority priority, const std::string& message) const;

  private:
    struct Entry {
        int id;
        OnLogFunc call;
    };
    using List = std::vector<Entry>;

    // Swapped whole under the lock and read by copying the pointer, so a raise never holds it.
    std::shared_ptr<const List> current() const;
    mutable std::mutex mutex_;
    std::shared_ptr<const List> list_;
    std::atomic<int> nextId_{1};
};

}  // namespace InHouseSDK
