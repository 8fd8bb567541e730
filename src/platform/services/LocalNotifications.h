#pragma once
// The operating system's local reminder service: reminders handed over with a due time, which the
// system shows when they come due, whether or not the app runs. One per engine, put in by its
// composition root (or a test).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tr {

class Engine;

struct LocalNotification {
    int id = 0;
    std::string channel;
    std::string title;
    std::string text;
    std::string icon;
    std::int64_t dueMillis = 0;  // Unix epoch, UTC

    bool operator==(const LocalNotification&) const = default;
};

class LocalNotifications {
  public:
    virtual ~LocalNotifications() = default;

    // The service of the running engine; none while no engine exists or none was put in.
    static LocalNotifications* current();
    static void setCurrent(std::unique_ptr<LocalNotifications> service);

    // Replaces a pending reminder with the same id. False (logged) when the hand-off failed.
    virtual bool schedule(const LocalNotification& notification) = 0;
    // Every pending reminder of this app.
    virtual bool cancelAll() = 0;
    virtual std::vector<LocalNotification> pending() const = 0;
    // Shows, as the system would, the reminders due by `nowMillis`, and drops them from the schedule.
    virtual std::vector<LocalNotification> deliverDue(std::int64_t nowMillis) = 0;
};

}  // namespace tr
