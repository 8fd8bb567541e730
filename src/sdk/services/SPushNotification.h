#pragma once
// The reminder schedule: each time the app goes to the background, up to four of the configured
// messages, in a new random order, are handed to the system's reminder service for 2, 3, 4 and 5
// days later. The earlier schedule is cancelled first, so pausing often never piles reminders up.

#include <chrono>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "sdk/core/model/PushNotiModel.h"

namespace InHouseSDK {

class SPushNotification : public tr::Component {
  public:
    static constexpr const char* kChannelPrefix = "inhousesdk_notify_";
    static constexpr int kIconCount = 3;  // "icon_0" to "icon_2"

    // Set by the developer console's test command; nothing reads it.
    bool IsTest = false;
    std::string channelID = kChannelPrefix;
    // The configuration's own list (its order changes with every schedule); none until Init.
    std::vector<PushNotiItemModel>* packpages = nullptr;
    bool isInited = false;
    int days[4] = {2, 3, 4, 5};

    void Register();
    // Takes the section only with at least one message and a loaded configuration.
    void Init(PushNotiModel* model);
    void ScheduleNotification();
    // The hand-off of one reminder to the system's reminder service, under the id `index`.
    void SendNotification(int index, const std::string& title, const std::string& text,
                          std::chrono::milliseconds timeDelayFromNow, const std::string& smallIcon,
                          const std::string& largeIcon, const std::string& customData);
    // Cancels every reminder handed over before.
    void CleanNotify();
    // The desktop stand-in never opens the app from a reminder: always empty.
    std::string IsOpenFromNotify() { return {}; }

  protected:
    void onStart() override { Register(); }
    void onPause(bool paused) override;

  private:
    // Whether a message is for this player's language.
    static bool speaks(const PushNotiItemModel& message, bool english);
};

}  // namespace InHouseSDK
