/*
 * Rebuilds the reminder schedule whenever the app is paused. Init must have supplied the message
 * list first; until then scheduling returns at once. ScheduleNotification shuffles that shared
 * list in place, clears the old reminders, and passes matching messages one by one to
 * SendNotification, which turns a delay into a due time.
 */
#include "sdk/services/SPushNotification.h"

#include "foundation/log/SLogger.h"
#include "foundation/util/SUtil.h"
#include "platform/engine/Engine.h"
#include "platform/services/LocalNotifications.h"
#include "sdk/core/SDataManager.h"
#include "sdk/core/SManager.h"
#include "sdk/core/model/SDataModel.h"

namespace InHouseSDK {

namespace {

constexpr int kHoursPerDay = 24;

}  // namespace

void SPushNotification::Register() {
    if (!isInited) isInited = true;
}

void SPushNotification::Init(PushNotiModel* model) {
    SDataManager* data = SDataManager::HasInstance() ? SDataManager::Instance() : nullptr;
    SDataModel* config = data ? data->Data() : nullptr;
    if (!model || model->Packpages.empty() || !config) return;
    // Only the address of the list is kept, so the model must outlive its use here.
    packpages = &model->Packpages;
    channelID += config->App.GameID;
}

void SPushNotification::onPause(bool paused) {
    // Only on the way to the background: a start or a return schedules nothing.
    if (paused) ScheduleNotification();
}

// The comparison is exact: "EN" matches neither language. An empty Lang suits both.
bool SPushNotification::speaks(const PushNotiItemModel& message, bool english) {
    if (message.Lang.empty()) return true;
    return message.Lang == (english ? "en" : "vn");
}

void SPushNotification::ScheduleNotification() {
    if (!packpages || packpages->empty()) return;
    SUtil::Shuffle(*packpages);
    CleanNotify();
    SManager* sdk = SManager::HasInstance() ? SManager::Instance() : nullptr;
    // Without a manager the player is taken to be an English speaker.
    bool english = !sdk || sdk->IsEN();
    tr::Random& random = engine().random();
    int index = 0;
    for (const PushNotiItemModel& message : *packpages) {
        if (index >= int(std::size(days))) break;
        // A skipped message uses up no day. For an English player, the order "vn", "en", "" gives
        // the second message index 0 (48 hours) and the third index 1 (72 hours).
        if (!speaks(message, english)) continue;
        std::chrono::milliseconds delay = std::chrono::hours(days[index] * kHoursPerDay);
        std::string icon = "icon_" + std::to_string(random.range(0, kIconCount));
        SendNotification(index, message.Title, message.Content, delay, icon, "", "");
        ++index;
    }
}

void SPushNotification::SendNotification(int index, const std::string& title, const std::string& text,
                                         std::chrono::milliseconds timeDelayFromNow,
                                         const std::string& smallIcon, const std::string&,
                                         const std::string&) {
    tr::LocalNotifications* service = tr::LocalNotifications::current();
    if (!service) return;
    tr::LocalNotification n;
    n.id = index;
    n.channel = channelID;
    n.title = title;
    n.text = text;
    n.icon = smallIcon;
    // The service gets a wall-clock moment, not a delay: two days add 172800000 milliseconds to
    // the current time.
    n.dueMillis = engine().time().wallMillis() + timeDelayFromNow.count();
    if (!service->schedule(n))
        SLogger::Log(Channel::InHouseSDK,
                     "SPushNotification: reminder " + std::to_string(index) + " was not handed over");
}

void SPushNotification::CleanNotify() {
    if (tr::LocalNotifications* service = tr::LocalNotifications::current()) service->cancelAll();
}

}  // namespace InHouseSDK
