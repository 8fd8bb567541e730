#pragma once
// Turns analytics labels (from the framework's bus or the game's Record calls) into analytics
// events once the analytics service reports that it can run; labels before that are dropped.

#include <string>
#include <string_view>

#include "foundation/bus/Payload.h"
#include "foundation/singleton/SSingleton.h"
#include "platform/services/AnalyticsSink.h"

namespace tap_race {

class AnalyticManager : public InHouseSDK::SSingleton<AnalyticManager> {
  public:
    static constexpr std::string_view kEventPrefix = "m_";
    static constexpr size_t kMaxEventName = 40;  // characters, not bytes

    bool IsAnalyticsReady() const { return isAnalyticsReady; }

    // Starts the service's dependency check; ready when it answers "available".
    void InitAnalytics();
    void BroadcastAnalyticsReady();

    // ANALYTIS_RECORD on the framework's bus: a non-empty text label is recorded.
    void OnListen_SDKRecord(const InHouseSDK::Payload& v);
    void Record(const std::string& v);
    void RecordEvent(const std::string& eventName, const tr::AnalyticsParameters& values = {});

    // The messaging part's events; nothing in the game uses them.
    void OnMessageReceived(tr::AnalyticsSink& sender, const std::string& message);
    void OnTokenReceived(tr::AnalyticsSink& sender, const std::string& token);

    // "m_" + label with A-Z lowered; past 40 characters only the last 40 stay.
    static std::string EventName(std::string_view label);

  protected:
    void onStart() override;
    void onDestroy() override;
    void OnInited() override;

  private:
    bool isAnalyticsReady = false;
    bool recordHandlerRegistered = false;
    int messageSubscription = 0;
    int tokenSubscription = 0;
};

}  // namespace tap_race
