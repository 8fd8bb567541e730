// The desktop stand-in of the system's reminder service: the schedule file and its form, its
// replacement on every hand-off, a damaged file kept aside, and the due reminders shown once at a
// start in banners at the top of the screen that a tap dismisses.

#include "platform/services/FileNotifications.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "TempDir.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/files/Paths.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace tr {
namespace {

namespace fs = std::filesystem;

// Milliseconds since 1970, the unit of the due times in these tests.
constexpr std::int64_t kNewYear2026 = 1767225600000;  // 2026-01-01T00:00:00Z
constexpr std::int64_t kDay = 24 * 3600000LL;

// Returns an empty string when the file cannot be opened, so a missing file shows up as a mismatch
// in the comparison.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileNotificationsTest : public ::testing::Test {
  protected:
    // The UI is built on the engine and must go before it; start() tears down in the same order.
    ~FileNotificationsTest() override {
        ui.reset();
        engine.reset();
    }
    // One app start on the same data folder.
    FileNotifications& start() {
        // Only the data folder survives from the previous start, so whatever the new service knows
        // it has read from disk. References to the service, to nodes or to banners from before the
        // call must not be used after it.
        ui.reset();
        engine.reset();
        engine.emplace(EngineSettings{true, 1, 540, 960});
        // Set before the service is made, since the engine is all the service is given to find its
        // folder by.
        engine->setPaths(std::make_unique<Paths>(dir, dir / "cache"));
        ui.emplace(*engine);
        LocalNotifications::setCurrent(std::make_unique<FileNotifications>(*engine));
        return static_cast<FileNotifications&>(*LocalNotifications::current());
    }
    fs::path file() const { return dir / FileNotifications::kFileName; }
    // Finds the banner of one reminder, or returns null. A banner root that is already being
    // destroyed is passed over, so a dismissed banner counts as gone even while its objects remain
    // in the scene.
    GameObject* banner(int id) {
        for (GameObject* root : engine->scene().roots())
            if (root->name() == FileNotifications::kBannersName && !root->destroying())
                return root->find("NOTIFICATION_" + std::to_string(id));
        return nullptr;
    }
    std::string line(int id, const char* part) {
        GameObject* b = banner(id);
        GameObject* node = b ? b->find(part) : nullptr;
        return node ? node->getComponent<Text>()->text() : "<none>";
    }
    // Corners 0 and 2 are diagonal, so their average is the middle. World y grows upwards: a
    // larger result is higher on the screen.
    float centreY(GameObject& node) {
        Vec2 corners[4];
        node.rect().worldCorners(corners);
        return (corners[0].y + corners[2].y) * 0.5f;
    }
    // Taps the middle of a node through the real input path. Layout runs first so that the corners
    // are current. Input counts y from the top while the world counts it from the bottom, hence
    // the flip: on a screen 960 high, a centre at y = 900 is tapped at y = 60. The steps
    // afterwards let the tap be handled and its effects settle.
    void tap(GameObject& node) {
        ui->layoutCanvases();
        Vec2 corners[4];
        node.rect().worldCorners(corners);
        Vec2 c = (corners[0] + corners[2]) * 0.5f;
        ui->input().tap({c.x, engine->screenSize().y - c.y});
        for (int i = 0; i < 3; ++i)
            engine->step();
    }

    static LocalNotification reminder(int id, std::int64_t due, std::string title = "Rematch time!") {
        return {id, "inhousesdk_notify_tap_race", std::move(title), "Who won last time?", "icon_2", due};
    }

    TempDir dir{"tr-reminders"};
    std::optional<Engine> engine;
    std::optional<UiSystem> ui;
};

TEST_F(FileNotificationsTest, EveryHandOffReplacesTheFileWithTheWholeSchedule) {
    FileNotifications& service = start();
    EXPECT_FALSE(fs::exists(file()));
    ASSERT_TRUE(service.schedule(reminder(1, kNewYear2026 + 3 * kDay)));
    // Handed over second but listed first in the file. Here the order by id and the order by due
    // time agree, so the text below fits either. Its 2 days and 5000 ms after New Year become
    // 2026-01-03T00:00:05Z, and the quotes in the title come out escaped.
    ASSERT_TRUE(service.schedule(reminder(0, kNewYear2026 + 2 * kDay + 5000, "Fastest \"fingers\"")));
    EXPECT_EQ(readAll(file()),
              "[\n"
              "  {\n"
              "    \"id\": 0,\n"
              "    \"channel\": \"inhousesdk_notify_tap_race\",\n"
              "    \"title\": \"Fastest \\\"fingers\\\"\",\n"
              "    \"text\": \"Who won last time?\",\n"
              "    \"icon\": \"icon_2\",\n"
              "    \"due\": \"2026-01-03T00:00:05Z\"\n"
              "  },\n"
              "  {\n"
              "    \"id\": 1,\n"
              "    \"channel\": \"inhousesdk_notify_tap_race\",\n"
              "    \"title\": \"Rematch time!\",\n"
              "    \"text\": \"Who won last time?\",\n"
              "    \"icon\": \"icon_2\",\n"
              "    \"due\": \"2026-01-04T00:00:00Z\"\n"
              "  }\n"
              "]\n");
    // The same id replaces its reminder; no temporary file stays behind.
    ASSERT_TRUE(service.schedule(reminder(1, kNewYear2026 + 4 * kDay, "New day")));
    EXPECT_EQ(service.pending().size(), 2u);
    EXPECT_EQ(service.pending()[1].title, "New day");
    // Counts regular files only, so a cache folder beside the schedule does not matter; a leftover
    // temporary file would make it 2.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);

    // The next start reads the same schedule.
    std::vector<LocalNotification> before = service.pending();
    // `before` is a copy, because start() replaces the service it came from.
    EXPECT_EQ(start().pending(), before);
    ASSERT_TRUE(LocalNotifications::current()->cancelAll());
    // Cancelling everything leaves a valid empty list in the file rather than deleting it.
    EXPECT_EQ(readAll(file()), "[]\n");
}

TEST_F(FileNotificationsTest, DueTimesReadAsIsoUtc) {
    // Null marks text that must be refused. A zero offset is accepted in place of Z, but +07:00 is
    // refused rather than converted. Days are checked against the real calendar: 2000 and 2024
    // have a 29 February, 2026 and 2100 do not. The 672 days back from New Year 2026 are 365 for
    // 2025 and 307 from 29 February 2024 to the end of that year.
    const struct {
        const char* text;
        std::optional<std::int64_t> millis;
    } cases[] = {
        {"2026-01-01T00:00:00Z", kNewYear2026},
        {"2026-01-03T10:00:05Z", kNewYear2026 + 2 * kDay + 36005000},
        {"2026-01-01T00:00:00.250Z", kNewYear2026 + 250},
        {"2026-01-01T00:00:00.5+00:00", kNewYear2026 + 500},
        {"1970-01-01T00:00:00Z", 0},
        {"2026-01-01 00:00:00Z", std::nullopt},
        {"2026-01-01T00:00:00", std::nullopt},
        {"2026-01-01T00:00:00+07:00", std::nullopt},
        {"2026-13-01T00:00:00Z", std::nullopt},
        {"2024-02-29T00:00:00Z", kNewYear2026 - 672 * kDay},
        {"2000-02-29T00:00:00Z", 951782400000},
        {"2026-02-29T10:00:00Z", std::nullopt},
        {"2026-02-30T10:00:00Z", std::nullopt},
        {"2026-04-31T10:00:00Z", std::nullopt},
        {"2100-02-29T10:00:00Z", std::nullopt},
        {"2026-01-01T00:00:00.Z", std::nullopt},
        {"tomorrow", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileNotifications::parseIsoUtc(c.text), c.millis) << c.text;
        // Only whole seconds are compared on the way back, since the texts with fractions have
        // more than one spelling: ".5+00:00" and ".500Z" mean the same moment.
        if (c.millis && *c.millis % 1000 == 0) {
            EXPECT_EQ(FileNotifications::isoUtc(*c.millis), c.text);
        }
    }
}

TEST_F(FileNotificationsTest, ADamagedScheduleIsKeptAsideAndBadEntriesAreDropped) {
    // Text that does not parse, or whose top level is not a list, counts as damage and is set
    // aside whole. Inside a proper list only the bad entries go: the first has an unreadable due
    // time and the second has no id, which leaves one.
    const struct {
        std::string content;
        size_t kept;
        bool asideExpected;
    } cases[] = {
        {"{not json", 0, true},
        {R"({"id": 0})", 0, true},
        {R"([{"id": 0, "due": "soon"}, {"title": "x", "due": "2026-01-01T00:00:00Z"},)"
         R"( {"id": 3, "title": "ok", "due": "2026-01-02T00:00:00Z"}])",
         1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        // Clears the copy left by the case before; otherwise the last case, which expects none,
        // would find the one from the second.
        fs::remove(fs::path(file()).concat(".broken"));
        std::ofstream(file()) << c.content;
        // The file is read when the service starts, so the content has to be in place before this
        // call.
        FileNotifications& service = start();
        EXPECT_EQ(service.pending().size(), c.kept);
        fs::path aside = fs::path(file()).concat(".broken");
        EXPECT_EQ(fs::exists(aside), c.asideExpected);
        if (c.asideExpected) {
            EXPECT_EQ(readAll(aside), c.content);
        }
    }
}

TEST_F(FileNotificationsTest, DueRemindersShowOnceInBannersThatATapDismisses) {
    FileNotifications& service = start();
    service.schedule(reminder(0, kNewYear2026 + 2 * kDay, "Your friends are waiting"));
    service.schedule(reminder(1, kNewYear2026 + 3 * kDay, "Rematch time!"));
    service.schedule(reminder(2, kNewYear2026 + 4 * kDay, "New day, new champion"));

    // Three and a half days later: two have come due.
    std::vector<LocalNotification> shown = start().deliverDue(kNewYear2026 + 3 * kDay + kDay / 2);
    // Due after 2 and 3 days, both before the 3.5 days passed in; the one due after 4 days stays
    // pending.
    ASSERT_EQ(shown.size(), 2u);
    engine->step();
    EXPECT_EQ(line(0, "Title"), "Your friends are waiting");
    EXPECT_EQ(line(1, "Title"), "Rematch time!");
    EXPECT_EQ(line(1, "Text"), "Who won last time?");
    EXPECT_EQ(banner(2), nullptr);
    // The newest on top, both at the top of the screen.
    ui->layoutCanvases();
    EXPECT_GT(centreY(*banner(1)), centreY(*banner(0)));
    EXPECT_GT(centreY(*banner(0)), engine->screenSize().y * 0.6f);
    // Read before any tap: showing a reminder is what takes it off the schedule, not dismissing
    // its banner.
    std::string left = readAll(file());
    EXPECT_EQ(left.find("Your friends"), std::string::npos);
    EXPECT_NE(left.find("New day"), std::string::npos);

    tap(*banner(1));
    EXPECT_EQ(banner(1), nullptr);
    // Dismissing one banner leaves the other in place.
    ASSERT_NE(banner(0), nullptr);
    tap(*banner(0));
    EXPECT_EQ(banner(0), nullptr);

    // Shown once: the next start has only the third.
    EXPECT_TRUE(start().deliverDue(kNewYear2026 + 3 * kDay + kDay / 2).empty());
    EXPECT_EQ(LocalNotifications::current()->pending().size(), 1u);
}

}  // namespace
}  // namespace tr
