#pragma once
// The desktop stand-in of the system's reminder service: the schedule lives in
// DATA/notifications.json (a list of {"id", "channel", "title", "text", "icon", "due"}, "due" an
// ISO 8601 UTC time), replaced in one step on every hand-off. Reminders that have come due are
// shown once, as a phone would, in small banners at the top of the screen that a tap dismisses.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/services/LocalNotifications.h"

namespace tr {

class Engine;
class GameObject;

class FileNotifications final : public LocalNotifications {
  public:
    static constexpr const char* kFileName = "notifications.json";
    static constexpr const char* kBannersName = "NOTIFICATION_BANNERS";
    static constexpr int kSortOrder = 31000;

    // Reads the schedule; a file that cannot be read is logged, kept aside with ".broken" added,
    // and the schedule starts empty.
    explicit FileNotifications(Engine& engine);
    ~FileNotifications() override;

    bool schedule(const LocalNotification& notification) override;
    bool cancelAll() override;
    std::vector<LocalNotification> pending() const override { return list_; }
    std::vector<LocalNotification> deliverDue(std::int64_t nowMillis) override;

    // "2026-01-03T10:00:05Z" (whole seconds), and its reading (a fraction and "+00:00" allowed).
    static std::string isoUtc(std::int64_t unixMillis);
    static std::optional<std::int64_t> parseIsoUtc(std::string_view text);

  private:
    void load();
    bool save();
    void showBanners(const std::vector<LocalNotification>& shown);

    Engine& engine_;
    std::filesystem::path file_;
    std::vector<LocalNotification> list_;  // by id
    Handle<GameObject> banners_;
};

}  // namespace tr
