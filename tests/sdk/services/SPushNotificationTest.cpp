// The reminder schedule worked out at every pause from the configuration's messages: how many,
// which days, ids, channel and icons, the language of each message, the shuffle of the
// configuration's own list, nothing at start or resume, no pile-up over many pauses, and the
// reminder that has come due shown at the next start.

#include "sdk/services/SPushNotification.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>

#include "platform/services/FileNotifications.h"
#include "platform/services/LocalNotifications.h"
#include "platform/ui/Text.h"
#include "sdk/core/SdkWorld.h"
#include "sdk/core/model/SDataModel.h"

namespace InHouseSDK::test {
namespace {

// Tests pin the wall clock here so that due times can be written out: a pause five seconds in
// makes the first reminder due at 2026-01-03T10:00:05Z.
constexpr std::int64_t kStart = 1767261600000;  // 2026-01-01T10:00:00Z
constexpr std::int64_t kDay = 24 * 3600000LL;

// Returns the elements without the enclosing brackets, so a caller can join further messages to
// them. The number in a title matches the one in its content, which later checks rely on; an empty
// lang leaves the "Lang" key out altogether.
std::string messages(int count, const std::string& lang = "") {
    std::string list;
    for (int i = 0; i < count; ++i) {
        if (i) list += ", ";
        list += R"({"Title": "Title )" + std::to_string(i) + R"(", "Content": "Message )" +
                std::to_string(i) + R"(", "IconNumber": 1)" +
                (lang.empty() ? "" : R"(, "Lang": ")" + lang + "\"") + "}";
    }
    return list;
}

class SPushNotificationTest : public ::testing::Test {
  protected:
    // A start whose configuration has this PushNoti section, at the fixed clock.
    SManager& start(const std::string& section, int applyLang = 1) {
        // The section is swapped in as text, so the "off" section must stand in Config's output
        // exactly as spelled here. If it did not, find would return npos and replace would throw
        // std::out_of_range.
        std::string doc = Config{.applyLang = applyLang}.json();
        const std::string off = R"("PushNoti": {"IsOn": 0})";
        doc.replace(doc.find(off), off.size(), "\"PushNoti\": " + section);
        fs::path remote = world.data() / "data/config/config_app_remote-android.json";
        fs::create_directories(remote.parent_path());
        // The temporary stream is flushed and closed at the end of this statement, so the whole
        // document is on disk before the world starts.
        std::ofstream(remote) << doc;
        SManager& sdk = world.start(false);
        // Set after the world starts, because the engine must exist, and before Init, so that the
        // SDK's first frame already runs at kStart.
        world.engine->time().setWallClock(kStart);
        sdk.Init(false);
        world.step();
        return sdk;
    }
    fs::path file() const { return world.data() / tr::FileNotifications::kFileName; }
    // A missing file gives a null value, whose size is 0 and which is not an array. Text that does
    // not parse gives a discarded value instead of an exception, so a bad file fails an
    // expectation rather than aborting the test.
    nlohmann::json onFile() const {
        std::ifstream in(file());
        if (!in) return nlohmann::json();
        return nlohmann::json::parse(in, nullptr, false);
    }
    // The pause flag alone is not enough for the tests: one frame is run as well, and the reminder
    // file is read after it.
    void pause() {
        world.engine->setAppPaused(true);
        world.step();
    }
    void resume() {
        world.engine->setAppPaused(false);
        world.step();
    }
    // Reads the live list in the data model, so the order returned depends on whether a pause has
    // shuffled it yet.
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (const auto& item : world.sdk().Data()->PushNoti.Packpages)
            out.push_back(item.Title);
        return out;
    }

    // A test has one world, and start() may run on it several times. The reminder file outlives a
    // start, so tests that loop over schedules remove it themselves.
    SdkWorld world;
};

TEST_F(SPushNotificationTest, APauseSchedulesOneReminderPerMessageOnDaysTwoToFiveAtMost) {
    // Reminder i falls on day i + 2 and there are at most four, so two messages give days 2 and 3,
    // while six messages give the same days as four.
    const struct {
        int messages;
        std::vector<int> days;
    } cases[] = {{1, {2}}, {2, {2, 3}}, {4, {2, 3, 4, 5}}, {6, {2, 3, 4, 5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.messages);
        fs::remove(file());
        SManager& sdk = start(R"({"IsOn": 1, "Packpages": [)" + messages(c.messages) + "]}");
        ASSERT_NE(sdk.Noti(), nullptr);
        EXPECT_EQ(sdk.Noti()->channelID, "inhousesdk_notify_tap_race");
        // Compares addresses, not contents: the component works on the data model's own list,
        // which is why titles() can show the shuffle.
        EXPECT_EQ(sdk.Noti()->packpages, &sdk.Data()->PushNoti.Packpages);
        EXPECT_TRUE(sdk.Noti()->isInited);
        world.seconds(5);
        // The 17 ms allow for the frame that pause() runs, a sixtieth of a second rounded up. Due
        // times are written in whole seconds, so this matters just when that frame crosses into
        // the next second.
        std::int64_t pausedAt = world.engine->time().wallMillis() + 17;
        pause();
        nlohmann::json list = onFile();
        ASSERT_TRUE(list.is_array());
        ASSERT_EQ(list.size(), c.days.size());
        // Must be read after pause(), since the pause reorders the list and the file follows the
        // new order.
        std::vector<std::string> order = titles();
        std::set<std::string> seen;
        for (size_t i = 0; i < list.size(); ++i) {
            const nlohmann::json& r = list[i];
            EXPECT_EQ(r["id"], int(i));
            EXPECT_EQ(r["channel"], "inhousesdk_notify_tap_race");
            // The shuffled list's first messages, in its new order.
            EXPECT_EQ(r["title"], order[i]);
            // substr(6) cuts off "Title ", so "Title 3" must come with "Message 3"; a title paired
            // with another message's body would fail.
            EXPECT_EQ(r["text"], "Message " + order[i].substr(6));
            // Each message carries IconNumber 1, yet any of the three icons is accepted, so the
            // test does not tie the icon to that number.
            std::string icon = r["icon"];
            EXPECT_TRUE(icon == "icon_0" || icon == "icon_1" || icon == "icon_2") << icon;
            EXPECT_EQ(r["due"], tr::FileNotifications::isoUtc(pausedAt + c.days[i] * kDay));
            seen.insert(r["title"].get<std::string>());
        }
        // A set drops duplicates, so equal sizes mean that no message was scheduled twice.
        EXPECT_EQ(seen.size(), list.size());
    }
}

TEST_F(SPushNotificationTest, APauseFiveSecondsInWritesTheRemindersDueFromThen) {
    start(R"({"IsOn": 1, "Packpages": [)" + messages(4) + "]}");
    world.seconds(5);
    pause();
    nlohmann::json list = onFile();
    ASSERT_EQ(list.size(), 4u);
    // Written as literals, so an error shared by isoUtc and the arithmetic of the previous test
    // would still show here.
    const char* due[] = {"2026-01-03T10:00:05Z", "2026-01-04T10:00:05Z", "2026-01-05T10:00:05Z",
                         "2026-01-06T10:00:05Z"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(list[i]["due"], due[i]);
}

TEST_F(SPushNotificationTest, NothingIsScheduledAtStartOrOnResume) {
    start(R"({"IsOn": 1, "Packpages": [)" + messages(3) + "]}");
    world.seconds(2);
    // A resume with no pause before it must not create the file.
    resume();
    EXPECT_FALSE(fs::exists(file()));
    pause();
    std::string written = onFile().dump();
    // One day on, the earliest reminder, due on day 2, is still ahead. The file must keep its
    // exact text, as a schedule made afresh at resume would carry later due times.
    world.engine->time().setWallClock(kStart + kDay);
    resume();
    world.seconds(1);
    EXPECT_EQ(onFile().dump(), written);
}

TEST_F(SPushNotificationTest, TenPausesLeaveFourReminders) {
    start(R"({"IsOn": 1, "Packpages": [)" + messages(6) + "]}");
    // Were each pause to add to the last, ten would leave 40 reminders; instead the ids start
    // again at 0 and the pending list in memory holds four, like the file.
    for (int i = 0; i < 10; ++i) {
        pause();
        resume();
        world.seconds(1);
    }
    nlohmann::json list = onFile();
    ASSERT_EQ(list.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(list[i]["id"], int(i));
    EXPECT_EQ(tr::LocalNotifications::current()->pending().size(), 4u);
}

TEST_F(SPushNotificationTest, APauseReshufflesTheConfigurationsOwnList) {
    start(R"({"IsOn": 1, "Packpages": [)" + messages(6) + "]}");
    std::vector<std::string> before = titles();
    pause();
    std::vector<std::string> after = titles();
    EXPECT_NE(after, before);
    // The titles end in single digits, so sorting restores the configuration's order. The match
    // with before therefore also shows that the start had left the list unshuffled.
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "the same messages";
    resume();
    std::vector<std::string> second = titles();
    pause();
    EXPECT_NE(titles(), second);
}

TEST_F(SPushNotificationTest, OffOrWithoutMessagesNothingIsScheduled) {
    // An IsOn of 2 counts as off, like 0. With IsOn 1 the component exists even when no usable
    // message is left, but it has nothing to schedule.
    const struct {
        std::string section;
        bool component;
    } cases[] = {
        {R"({"IsOn": 0, "Packpages": [)" + messages(4) + "]}", false},
        {R"({"IsOn": 2, "Packpages": [)" + messages(4) + "]}", false},
        {R"({"IsOn": 1, "Packpages": []})", true},
        {R"({"IsOn": 1})", true},
        // Every message without a title or a body is dropped at loading.
        {R"({"IsOn": 1, "Packpages": [{"Title": " ", "Content": "x"}, {"Title": "t", "Content": ""}]})",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        SManager& sdk = start(c.section);
        EXPECT_EQ(sdk.Noti() != nullptr, c.component);
        EXPECT_EQ(sdk.getComponent<SPushNotification>() != nullptr, c.component);
        if (SPushNotification* noti = sdk.Noti()) {
            // Without messages the component stays half set up: no list, and a channel name that
            // is still the bare prefix, without the "tap_race" seen in the first test.
            EXPECT_EQ(noti->packpages, nullptr);
            EXPECT_EQ(noti->channelID, "inhousesdk_notify_");
        }
        pause();
        EXPECT_FALSE(fs::exists(file()));
        resume();
    }
}

TEST_F(SPushNotificationTest, EachPlayerGetsTheMessagesOfTheirLanguage) {
    // Three "en" messages, one "vn" and one with no language, which goes to everyone: ApplyLang 1
    // gives 3 + 1 = 4 reminders and ApplyLang 0 gives 1 + 1 = 2.
    const std::string section = R"({"IsOn": 1, "Packpages": [)" + messages(3, "en") + ", " +
                                R"({"Title": "Tiêu đề", "Content": "Vào chơi nào", "Lang": "vn"}, )" +
                                R"({"Title": "Everyone", "Content": "Any language", "IconNumber": 1}]})";
    const struct {
        int applyLang;
        std::set<std::string> allowed;
        size_t count;
    } cases[] = {
        {1, {"Title 0", "Title 1", "Title 2", "Everyone"}, 4},
        {0, {"Tiêu đề", "Everyone"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.applyLang);
        fs::remove(file());
        start(section, c.applyLang);
        pause();
        nlohmann::json list = onFile();
        ASSERT_EQ(list.size(), c.count);
        for (size_t i = 0; i < list.size(); ++i) {
            // Ids run on without gaps, so messages skipped for their language do not use up a
            // number or a day.
            EXPECT_EQ(list[i]["id"], int(i));
            EXPECT_TRUE(c.allowed.count(list[i]["title"].get<std::string>())) << list[i]["title"];
        }
    }
}

TEST_F(SPushNotificationTest, TheShippedConfigurationRemindsInBothLanguages) {
    const struct {
        int applyLang;
        const char* lang;
    } cases[] = {{1, "en"}, {0, "vn"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        world.configure(std::nullopt);
        fs::remove(file());
        SManager& sdk = world.start(false);
        // The data is loaded by hand first, so that ApplyLang can be changed in the loaded model
        // before sdk.Init sets up the reminders from it.
        SDataManager::Instance()->Init(false);
        sdk.Data()->App.ApplyLang = c.applyLang;
        sdk.Init(false);
        ASSERT_NE(sdk.Noti(), nullptr);
        int ofLanguage = 0;
        for (const auto& m : sdk.Data()->PushNoti.Packpages)
            ofLanguage += m.Lang == c.lang;
        // Four messages per language exactly fill the four reminder days, so the distinct titles
        // counted below must be the full set.
        EXPECT_EQ(ofLanguage, 4);
        pause();
        nlohmann::json list = onFile();
        ASSERT_EQ(list.size(), 4u);
        std::set<std::string> titles;
        for (const auto& r : list) {
            titles.insert(r["title"].get<std::string>());
            bool found = false;
            for (const auto& m : sdk.Data()->PushNoti.Packpages)
                found = found || (m.Title == r["title"] && m.Lang == c.lang);
            EXPECT_TRUE(found) << r["title"];
        }
        EXPECT_EQ(titles.size(), 4u);
    }
}

TEST_F(SPushNotificationTest, ADueReminderShowsOnceAtTheNextStart) {
    start(R"({"IsOn": 1, "Packpages": [)" + messages(4) + "]}");
    world.seconds(5);
    pause();
    // Kept before the stop, because delivery later takes this entry out of the file.
    std::string first = onFile()[0]["title"];
    world.stop();

    // Two days and an hour later the first reminder has come due; the program shows it at start.
    start(R"({"IsOn": 1, "Packpages": [)" + messages(4) + "]}");
    // The pause came at five seconds, so at two days and one hour reminder 0 is 59 minutes 55
    // seconds overdue, while reminder 1 has almost a day to go.
    std::vector<tr::LocalNotification> shown =
        tr::LocalNotifications::current()->deliverDue(kStart + 2 * kDay + 3600000);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, first);
    world.step();
    tr::GameObject* banner = nullptr;
    // The banner is found by name under its own root object; the 0 in NOTIFICATION_0 matches the
    // id of the reminder that came due.
    for (tr::GameObject* root : world.engine->scene().roots())
        if (root->name() == tr::FileNotifications::kBannersName) banner = root->find("NOTIFICATION_0");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->find("Title")->getComponent<tr::Text>()->text(), first);
    EXPECT_EQ(onFile().size(), 3u);
    // The handle turns false once the object is destroyed, whereas the raw banner pointer would
    // dangle after the tap.
    tr::Handle<tr::GameObject> held(banner);
    world.tap(world.centreOf(*banner));
    EXPECT_FALSE(held) << "a tap dismisses it";
}

}  // namespace
}  // namespace InHouseSDK::test
