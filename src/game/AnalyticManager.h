#pragma once
// Turns analytics labels (from the framework's bus or the game's Record calls) into analytics
// events. Labels recorded before the service reports that it can run are kept, in order, and sent
// once it does (dropped if it never can).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/bus/Payload.h"
#include "foundation/singleton/SSingleton.h"
#include "platform/services/AnalyticsSink.h"

namespace tap_race {

class AnalyticManager : public InHouseSDK::SSingleton<AnalyticManager> {
  public:
    static constexpr std::string_view kEventPrefix = "m_";
    static constexpr size_t kMaxEventName = 40;  // characters, not bytes
    // Kept while the service gets ready; a start records a handful.
    static constexpr size_t kMaxPendingEvents = 256;

    bool IsAnalyticsReady() const { return isAnalyticsReady; }

    // Starts the service's dependency check; ready when it answers "available".
    void InitAnalytics();
    void BroadcastAnalyticsReady();

    // ANALYTIS_RECORD on the framework's bus: a non-empty text label is recorded.
    void OnListen_SDKRecord(const InHouseSDK::Payload& v);
    void Record(const std::string& v);
    void RecordEvent(const std::string& eventName, const tr::AnalyticsParameters& values = {});
    // Subscribes to the framework's labels now, before the framework starts (its start records
    // some); `Init` does it otherwise.
    void ListenForLabels();
    size_t PendingEvents() const { return pending.size(); }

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
    bool analyticsUnavailable = false;
    std::vector<std::pair<std::string, tr::AnalyticsParameters>> pending;
    int messageSubscription = 0;
    int tokenSubscription = 0;
};

}  // namespace tap_race
