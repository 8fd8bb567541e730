/*
 * Labels reach RecordEvent from the bus handler and from direct Record calls, and both pass
 * through EventName before anything is stored or sent. onStart asks the sink for a dependency
 * check, and the answer leads to one of two ends: BroadcastAnalyticsReady configures the sink and
 * replays pending, or analyticsUnavailable is set and pending is emptied. Until the answer comes,
 * RecordEvent queues. Each callback given to the sink holds a tr::Handle instead of a bare this
 * and checks it before use.
 */
#include "game/AnalyticManager.h"

#include <chrono>
#include <exception>

#include "foundation/bus/ListenerManager.h"
#include "foundation/bus/SListenerManager.h"
#include "platform/engine/Log.h"
#include "platform/services/AnalyticsService.h"

namespace tap_race {
namespace {

using InHouseSDK::SListenerManager;
using InHouseSDK::SListenType;

constexpr const char* kSignUpMethod = "games_service";  // players sign in through the games service
constexpr const char* kUserId = "android";
constexpr std::chrono::minutes kSessionTimeout{30};

// In UTF-8 the bytes after a character's first have the form 10xxxxxx, so the top two bits tell
// them apart. For C3 A9 (one letter), C3 masks to C0 and starts the character, while A9 masks to
// 80 and continues it.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

// Only ASCII letters are lowered, so the bytes of multi-byte letters pass unchanged. The prefix
// counts towards the limit: a label of 39 letters makes 41 characters, so the leading "m" is cut
// and the name begins with "_".
std::string AnalyticManager::EventName(std::string_view label) {
    std::string name(kEventPrefix);
    name.reserve(name.size() + label.size());
    for (char c : label)
        name += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    // Count characters from the end so a multi-byte letter is never split.
    size_t kept = 0;
    size_t start = name.size();
    // Each pass steps back over one whole character, down to its first byte. A name within the
    // limit runs to start 0 and is returned whole.
    while (start > 0 && kept < kMaxEventName) {
        --start;
        while (start > 0 && isContinuationByte(name[start]))
            --start;
        ++kept;
    }
    return name.substr(start);
}

void AnalyticManager::OnInited() {
    if (SListenerManager::HasInstance()) ListenForLabels();
}

void AnalyticManager::ListenForLabels() {
    // Both the early call and OnInited may land here; the flag lets one registration through and
    // tells onDestroy that there is one to take back.
    if (recordHandlerRegistered) return;
    SListenerManager* bus = SListenerManager::Instance();
    if (!bus) return;
    bus->Register(SListenType::ANALYTIS_RECORD, {this, &AnalyticManager::OnListen_SDKRecord});
    recordHandlerRegistered = true;
}

void AnalyticManager::onStart() {
    InitAnalytics();
}

void AnalyticManager::onDestroy() {
    SSingleton::onDestroy();
    // Only when there is something to take back: asking for the bus may otherwise make one.
    if (recordHandlerRegistered && SListenerManager::HasInstance())
        SListenerManager::Instance()->Unregister(SListenType::ANALYTIS_RECORD,
                                                 {this, &AnalyticManager::OnListen_SDKRecord});
    // The two subscriptions are made only after this flag is set, so while it is false there are
    // no ids to give back.
    if (isAnalyticsReady)
        if (tr::AnalyticsSink* sink = tr::AnalyticsService::sink()) {
            sink->removeMessageHandler(messageSubscription);
            sink->removeTokenHandler(tokenSubscription);
        }
}

void AnalyticManager::InitAnalytics() {
    tr::AnalyticsSink* sink = tr::AnalyticsService::sink();
    if (!sink) return;
    tr::Handle<AnalyticManager> self(this);
    sink->checkDependencies([self](tr::DependencyStatus status) {
        AnalyticManager* manager = self.get();
        // Anything but "available" leaves analytics off for the run, without a retry.
        if (!manager) return;
        // A repeated "available" is ignored once ready, so the login event and the ready broadcast
        // do not go out twice.
        if (status == tr::DependencyStatus::Available && !manager->isAnalyticsReady) {
            manager->BroadcastAnalyticsReady();
        } else if (status != tr::DependencyStatus::Available) {
            // From here on RecordEvent stops queueing; otherwise pending would fill with events
            // that nothing will send.
            manager->analyticsUnavailable = true;
            manager->pending.clear();
        }
    });
}

void AnalyticManager::BroadcastAnalyticsReady() {
    // Set before the replay, so an event recorded while it runs goes to the sink and not into
    // pending.
    isAnalyticsReady = true;
    tr::AnalyticsSink* sink = tr::AnalyticsService::sink();
    if (!sink) return;
    // An exception from the sink ends only this block: it is logged, and the handlers and the
    // ready broadcast below still follow.
    try {
        sink->setCollectionEnabled(true);
        sink->setUserProperty(tr::AnalyticsSink::kSignUpMethodProperty, kSignUpMethod);
        sink->setUserId(kUserId);
        sink->setSessionTimeout(kSessionTimeout);
        sink->logEvent(tr::AnalyticsSink::kLoginEvent);
        // What the start recorded before the service was ready, in the order it happened.
        auto early = std::exchange(pending, {});
        // These names went through EventName when they were queued. A second pass would turn
        // "m_over_again" into "m_m_over_again".
        for (auto& [name, values] : early)
            sink->logEvent(name, values);
    } catch (const std::exception& e) {
        tr::Log::error(std::string(" ex ==== ") + e.what());
    }
    // 0 means not subscribed yet. The two handlers are added together, so one id answers for both.
    if (messageSubscription == 0) {
        tr::Handle<AnalyticManager> self(this);
        messageSubscription =
            sink->addMessageHandler([self](tr::AnalyticsSink& sender, const std::string& m) {
                if (AnalyticManager* manager = self.get()) manager->OnMessageReceived(sender, m);
            });
        tokenSubscription = sink->addTokenHandler([self](tr::AnalyticsSink& sender, const std::string& t) {
            if (AnalyticManager* manager = self.get()) manager->OnTokenReceived(sender, t);
        });
    }
    // Sent last, so a listener that records in response finds the sink set up and the early events
    // already handled.
    if (ListenerManager::HasInstance()) ListenerManager::Instance()->Broadcast(ListenType::ANALYTICS_INITED);
}

void AnalyticManager::OnListen_SDKRecord(const InHouseSDK::Payload& v) {
    // A payload without a value is passed over silently; one of a wrong type is worth a warning.
    if (std::holds_alternative<std::monostate>(v)) return;
    const std::string* label = std::get_if<std::string>(&v);
    if (!label) {
        tr::Log::warning("ANALYTIS_RECORD carried something other than a text label; nothing recorded");
        return;
    }
    if (!label->empty()) RecordEvent(*label);
}

void AnalyticManager::Record(const std::string& v) {
    RecordEvent(v);
}

void AnalyticManager::RecordEvent(const std::string& eventName, const tr::AnalyticsParameters& values) {
    try {
        std::string name = EventName(eventName);
        // With 256 events waiting, a new one is dropped and the older ones keep their places.
        if (!isAnalyticsReady) {
            if (!analyticsUnavailable && pending.size() < kMaxPendingEvents)
                pending.emplace_back(name, values);
            return;
        }
        if (tr::AnalyticsSink* sink = tr::AnalyticsService::sink()) sink->logEvent(name, values);
    } catch (const std::exception& e) {
        tr::Log::error(std::string(" ex ==== ") + e.what());
    }
}

void AnalyticManager::OnMessageReceived(tr::AnalyticsSink&, const std::string&) {}

void AnalyticManager::OnTokenReceived(tr::AnalyticsSink&, const std::string&) {}

}  // namespace tap_race
