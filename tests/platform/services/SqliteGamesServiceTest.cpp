// The local games service as a game meets it on a headless engine: sign-in by the overlay and
// silently at the next start, scores kept per player and board, the leaderboard screen, and a
// damaged database file set aside.

#include "platform/services/SqliteGamesService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/files/Paths.h"
#include "platform/services/DesktopServices.h"
#include "platform/services/GamesServices.h"
#include "platform/services/LeaderboardDb.h"
#include "platform/services/SimAdBanner.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace tr {
namespace {

namespace fs = std::filesystem;
using Service = SqliteGamesService;

// Binary mode keeps the bytes as they are on disk, which the damaged-file test needs for its exact
// comparison. A file that cannot be opened gives an empty string.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One start of the app: an engine over `folder`, with the UI toolkit and the games service.
struct Start {
    Engine engine;
    UiSystem ui{engine};
    GamesService* service = nullptr;

    explicit Start(const fs::path& folder) {
        // The paths are replaced before the services are installed, so what they store goes to
        // `folder`. Two Starts over the same folder therefore behave like two runs of one
        // installation.
        engine.setPaths(std::make_unique<Paths>(folder, folder / "cache"));
        installDesktopServices(engine);
        service = GamesServices::current();
    }
    // The cast is unchecked and relies on the desktop services having installed a
    // SqliteGamesService.
    Service& local() { return static_cast<Service&>(*service); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.step();
    }
    GameObject* node(const std::string& name) { return engine.scene().findByName(name); }
    // A node that does not exist and one that is hidden both count as not visible.
    bool visible(const std::string& name) {
        GameObject* n = node(name);
        return n && n->activeInHierarchy();
    }
    // A real touch on the node's centre, as a player (or a script's press) would make it.
    void press(const std::string& name) {
        GameObject* n = node(name);
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(n && n->activeInHierarchy()) << name << " is not on screen";
        ui.input().tap(ui.events().screenCentre(*n));
        // The tap is handled as frames pass, so a few are run before the caller looks at the
        // result.
        step(3);
    }
    void back() {
        ui.input().pressKey("escape");
        step(3);
    }
    // The marker tells a missing node or one without a Text apart from a text that is empty.
    std::string text(GameObject* n) const {
        Text* t = n ? n->getComponent<Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    // Sets the field directly, without key presses. The sign-in overlay must already be up,
    // because the node is used unchecked.
    void typeName(const std::string& name) {
        node(Service::kNameField)->getComponent<InputField>()->setText(name);
    }
    // Activates and asks for sign-in; the answer, once it arrived.
    std::function<std::optional<bool>()> signIn() {
        service->activate();
        // The answer and the call count live on the heap, since the service calls back after
        // signIn() has returned; the callback and the returned reader share them.
        auto answer = std::make_shared<std::optional<bool>>();
        auto calls = std::make_shared<int>(0);
        service->authenticate([answer, calls](bool ok) {
            *answer = ok;
            ++*calls;
        });
        return [answer, calls] {
            // Reading the answer also checks that the completion has not run more than once. An
            // empty optional means it has not come yet.
            EXPECT_LE(*calls, 1);
            return *answer;
        };
    }
    // The names come in the order of the rows on screen. The list is empty when no leaderboard is
    // up.
    std::vector<std::string> rowNames() {
        std::vector<std::string> out;
        GameObject* rows = node(Service::kBoardRows);
        if (rows)
            for (GameObject* r : rows->children())
                out.push_back(r->name());
        return out;
    }
};

class SqliteGamesServiceTest : public testing::Test {
  protected:
    // Each test gets its own fixture and so its own folder; the Starts within one test share it,
    // which is how a later start finds what an earlier one stored.
    TempDir folder{"tr-games"};
    fs::path file() const { return folder.path() / kLeaderboardsFileName; }
};

TEST_F(SqliteGamesServiceTest, FirstSignInAsksForANameAndTheNextStartSignsInSilently) {
    {
        Start first(folder.path());
        auto answer = first.signIn();
        first.step(2);
        // With nobody remembered the request stays open for as long as the overlay waits for the
        // player.
        EXPECT_FALSE(answer().has_value());
        ASSERT_TRUE(first.visible(Service::kSignInRoot));
        // Drawn above everything the game has.
        EXPECT_GT(first.node(Service::kSignInRoot)->getComponent<Canvas>()->sortOrder(), 1000);
        // The spaces around the name are cut off before it is stored, so "Ana" is what both starts
        // report.
        first.typeName("  Ana  ");
        first.press(Service::kSignInButton);
        EXPECT_EQ(answer(), std::optional<bool>(true));
        EXPECT_EQ(first.service->localPlayerName(), std::optional<std::string>("Ana"));
        EXPECT_FALSE(first.visible(Service::kSignInRoot));
    }
    Start second(folder.path());
    EXPECT_FALSE(second.service->authenticated());  // not until asked
    auto answer = second.signIn();
    EXPECT_FALSE(answer().has_value()) << "completions never run inside the call";
    // The silent sign-in never builds the overlay, not even hidden.
    EXPECT_EQ(second.node(Service::kSignInRoot), nullptr);
    second.step();
    EXPECT_EQ(answer(), std::optional<bool>(true));
    EXPECT_EQ(second.service->localPlayerName(), std::optional<std::string>("Ana"));
}

TEST_F(SqliteGamesServiceTest, CancelOrBackKeyFailsTheSignInAndRemembersNobody) {
    // Both passes use the same folder, so the second one also depends on the first having left
    // nobody signed in.
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "cancel button");
        {
            Start start(folder.path());
            auto answer = start.signIn();
            auto second = start.signIn();  // a second request waits on the same overlay
            start.step();
            if (byBackKey)
                start.back();
            else
                start.press(Service::kCancelButton);
            // One cancel answers both requests that were waiting on the overlay.
            EXPECT_EQ(answer(), std::optional<bool>(false));
            EXPECT_EQ(second(), std::optional<bool>(false));
            EXPECT_FALSE(start.service->authenticated());
            EXPECT_FALSE(start.visible(Service::kSignInRoot));
        }
        Start next(folder.path());
        next.signIn();
        next.step();
        EXPECT_TRUE(next.visible(Service::kSignInRoot)) << "nobody was remembered";
    }
}

TEST_F(SqliteGamesServiceTest, ABlankNameKeepsTheOverlayOpenWithAHint) {
    Start start(folder.path());
    auto answer = start.signIn();
    start.step();
    // Nothing is left of this name once its spaces are cut, so the button refuses it. The request
    // stays unanswered and the player can try again.
    start.typeName("   ");
    start.press(Service::kSignInButton);
    EXPECT_FALSE(answer().has_value());
    EXPECT_TRUE(start.visible(Service::kSignInRoot));
    EXPECT_NE(start.text(start.node(Service::kSignInHint)), "");
}

TEST_F(SqliteGamesServiceTest, TheStoreIsOpenedOnlyWhenFirstAskedFor) {
    Start start(folder.path());
    start.service->activate();
    start.step(3);
    EXPECT_FALSE(fs::exists(file())) << "a start that never signs in leaves the store alone";
    auto answer = start.signIn();
    // Checked without a step in between: the file is created within the authenticate call,
    // although the answer comes later.
    EXPECT_TRUE(fs::exists(file()));
    start.step();
    EXPECT_FALSE(answer().has_value()) << "nobody remembered: the overlay asks";
}

TEST_F(SqliteGamesServiceTest, SignInBeforeActivationFails) {
    Start start(folder.path());
    std::optional<bool> answer;
    // Without activate() the request is still answered, with false on a later frame, and no
    // overlay opens.
    start.service->authenticate([&](bool ok) { answer = ok; });
    start.step();
    EXPECT_EQ(answer, std::optional<bool>(false));
    EXPECT_EQ(start.node(Service::kSignInRoot), nullptr);
}

TEST_F(SqliteGamesServiceTest, TheBestScoreOfEachPlayerIsKeptAndRanked) {
    {
        // Other players on this install, from earlier sign-ins.
        auto db = LeaderboardDb::open(folder.path());
        ASSERT_TRUE(db->persistent());
        // The arguments are the player, the board, the score and the time it was made. The result
        // tells that the report was accepted, not that it was a new best: the worse score below
        // returns true as well.
        EXPECT_TRUE(db->reportScore("Bo", "b30", 50, 1));
        EXPECT_TRUE(db->reportScore("Bo", "b30", 20, 2));  // worse: ignored
        EXPECT_TRUE(db->reportScore("Cy", "b30", 70, 3));
        EXPECT_TRUE(db->reportScore("Di", "b30", 50, 4));  // as good as Bo, but later
        EXPECT_TRUE(db->reportScore("Cy", "b15", 5, 5));
        // Makes the sign-in below silent, so Ana needs no overlay.
        EXPECT_TRUE(db->rememberPlayer("Ana"));
    }
    Start start(folder.path());
    auto answer = start.signIn();
    start.step();
    ASSERT_EQ(answer(), std::optional<bool>(true));

    struct Case {
        std::int64_t report;
        std::int64_t kept;
        int rank;
    };
    // The others stand at Cy 70, Bo 50 and Di 50. Ana's 40 puts her fourth, 60 second, the 10
    // leaves her 60 and her place as they were, and 90 puts her first.
    for (Case c : {Case{40, 40, 4}, Case{60, 60, 2}, Case{10, 60, 2}, Case{90, 90, 1}}) {
        SCOPED_TRACE(c.report);
        std::optional<bool> posted;
        start.service->reportScore("b30", c.report, [&](bool ok) { posted = ok; });
        EXPECT_FALSE(posted.has_value());
        start.step();
        EXPECT_EQ(posted, std::optional<bool>(true));

        // Shared with the service, because the query is filled on a later frame and not inside
        // loadScores(); `loaded` is still false right after the call.
        auto query = std::make_shared<LeaderboardQuery>();
        query->boardId = "b30";
        bool done = false;
        start.service->loadScores(query, [&](bool ok) { done = ok; });
        EXPECT_FALSE(query->loaded);
        start.step();
        ASSERT_TRUE(done);
        ASSERT_TRUE(query->localUserScore);
        EXPECT_EQ(query->localUserScore->value, c.kept);
        EXPECT_EQ(query->localUserScore->rank, c.rank);
        ASSERT_EQ(query->top.size(), 4u);
        // Ranks start at 1 and the list at 0, so rank 2 is entry 1.
        EXPECT_EQ(query->top[size_t(c.rank - 1)].playerName, "Ana");
    }
    auto other = std::make_shared<LeaderboardQuery>();
    other->boardId = "b15";
    // An empty callback is accepted; the results are read from the query itself.
    start.service->loadScores(other, {});
    start.step();
    EXPECT_FALSE(other->localUserScore) << "no score of Ana's on the 15 s board";
    ASSERT_EQ(other->top.size(), 1u);
    EXPECT_EQ(other->top[0].playerName, "Cy");
}

TEST_F(SqliteGamesServiceTest, ScoresWhileSignedOutOrToUnusableBoardsAreRefused) {
    Start start(folder.path());
    std::vector<bool> answers;
    auto note = [&](bool ok) { answers.push_back(ok); };
    start.service->reportScore("b30", 10, note);  // nobody signed in
    start.step();
    auto answer = start.signIn();
    start.step();
    start.typeName("Ana");
    start.press(Service::kSignInButton);
    ASSERT_EQ(answer(), std::optional<bool>(true));
    // An empty id, one with a line break and one of 500 characters. Together with the report made
    // while signed out that makes the four refusals expected below.
    for (std::string bad : {std::string(), std::string("a\nb"), std::string(500, 'x')})
        start.service->reportScore(bad, 10, note);
    start.step();
    EXPECT_EQ(answers, std::vector<bool>(4, false));
    // The store is opened again from the folder to show that no refused report left a board
    // behind.
    EXPECT_TRUE(LeaderboardDb::open(folder.path())->boards().empty());
}

TEST_F(SqliteGamesServiceTest, TheLeaderboardListsTheTopAndHighlightsThePlayer) {
    {
        auto db = LeaderboardDb::open(folder.path());
        // P1 to P12 get 101 to 112, each at a time equal to its number.
        for (int i = 1; i <= 12; ++i)
            db->reportScore("P" + std::to_string(i), "b30", 100 + i, i);
        // Ties with P2, who reached 102 earlier. P12 down to P3 fill the first ten places, P2 is
        // eleventh and Ana twelfth, so she falls outside the list on b30.
        db->reportScore("Ana", "b30", 102, 20);
        db->reportScore("Ana", "b15", 7, 30);  // her latest best: the screen opens on b15
        db->rememberPlayer("Ana");
    }
    Start start(folder.path());
    start.signIn();
    start.step();
    start.service->showLeaderboards({"b15", "b30", "b15", ""});
    start.step();
    ASSERT_TRUE(start.visible(Service::kBoardRoot));
    EXPECT_EQ(start.local().shownBoard(), "b15");
    EXPECT_EQ(start.text(start.node(Service::kBoardPlayer)), "Signed in as Ana");
    EXPECT_EQ(start.node("GAMES_BOARD_TAB_3"), nullptr) << "the repeated and the empty id make no tab";

    start.press("GAMES_BOARD_TAB_2");
    EXPECT_EQ(start.local().shownBoard(), "b30");
    std::vector<std::string> rows = start.rowNames();
    ASSERT_EQ(rows.size(), 11u);  // the top ten, then Ana's own place below them
    EXPECT_EQ(rows.front(), "Row1");
    EXPECT_EQ(rows.back(), "RowOwn");
    GameObject* own = start.node(Service::kBoardRows)->find("RowOwn");
    EXPECT_EQ(start.text(own->find("Name")), "Ana");
    EXPECT_EQ(start.text(own->find("Rank")), "12");
    EXPECT_EQ(start.text(own->find("Score")), "102");
    // Kept to compare with other rows: P12's row must differ from it, and Ana's row on the other
    // board must match it.
    Color highlighted = own->getComponent<Image>()->color();
    GameObject* top = start.node(Service::kBoardRows)->find("Row1");
    EXPECT_EQ(start.text(top->find("Name")), "P12");
    EXPECT_NE(top->getComponent<Image>()->color(), highlighted);

    start.press("GAMES_BOARD_TAB_1");
    // Ana is the only player on b15. She is already in the list, so no extra own row is added
    // below it.
    ASSERT_EQ(start.rowNames(), std::vector<std::string>{"Row1"});
    EXPECT_EQ(start.node(Service::kBoardRows)->find("Row1")->getComponent<Image>()->color(), highlighted)
        << "her entry in the list is highlighted in place";

    start.press(Service::kBoardClose);
    EXPECT_FALSE(start.visible(Service::kBoardRoot));
    // Closing drops the overlay altogether instead of just hiding it.
    EXPECT_EQ(start.local().leaderboardOverlay(), nullptr);
}

TEST_F(SqliteGamesServiceTest, TheBackKeyClosesOnlyTheTopScreen) {
    Start start(folder.path());
    start.service->showLeaderboards({"b30"});
    start.signIn();  // the sign-in overlay opens above the board
    start.step();
    // A board without scores shows a single placeholder row. Nobody has to be signed in for it to
    // open.
    EXPECT_EQ(start.rowNames(), std::vector<std::string>{"Empty"});
    // One key press must reach one screen only: the sign-in overlay goes first and the board stays
    // until the second press.
    start.back();
    EXPECT_FALSE(start.visible(Service::kSignInRoot));
    EXPECT_TRUE(start.visible(Service::kBoardRoot));
    start.back();
    EXPECT_FALSE(start.visible(Service::kBoardRoot));
}

// Both screens stand clear of a banner strip along an edge, centred in what it leaves, whether the
// strip was there first or came while they were open; without one they are centred as designed.
TEST_F(SqliteGamesServiceTest, TheScreensStandClearOfABannerStrip) {
    struct Case {
        int width, height;
        std::optional<SimBannerPlace> place;
        bool bannerFirst;
    } cases[] = {
        {540, 960, SimBannerPlace::Bottom, true},   {1280, 720, SimBannerPlace::Bottom, true},
        {360, 640, SimBannerPlace::Bottom, false},  {1080, 2400, SimBannerPlace::Top, true},
        {540, 960, SimBannerPlace::Top, false},     {540, 960, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                     (c.place ? (*c.place == SimBannerPlace::Top ? ", top strip" : ", bottom strip") : ", no strip") +
                     (c.bannerFirst ? ", banner first" : ", banner later"));
        // A folder of its own for each case, so that every case meets a first start and the
        // sign-in overlay opens.
        TempDir dir{"tr-games-strip"};
        Start start(dir.path());
        start.engine.setScreenSize(c.width, c.height);
        GameObject* strip = nullptr;
        // Leaves `strip` null when the case has no banner; the free area is then the whole screen.
        auto showBanner = [&] {
            if (c.place) strip = sim_ads::banner(start.engine, "Sim", "unit", *c.place).find("Strip");
        };
        if (c.bannerFirst) showBanner();
        start.service->showLeaderboards({"b30"});
        start.signIn();  // the sign-in screen above the board, as at a first start
        start.step();
        if (!c.bannerFirst) showBanner();
        // A banner that came late needs this further frame for the open screens to move clear of
        // it.
        start.step();
        const float h = float(c.height);
        Rect free{0, 0, float(c.width), h};
        if (strip) {
            Rect s = start.ui.events().screenBounds(*strip);
            // Screen y grows downwards, so a strip that starts in the lower half is the bottom
            // one. On a 960 high screen a bottom strip starting at 860 leaves 0 to 860, centred at
            // 430; a top strip 100 high leaves 100 to 960, centred at 530.
            free = s.y > h / 2 ? Rect{0, 0, free.w, s.y} : Rect{0, s.y + s.h, free.w, h - s.y - s.h};
        }
        for (const char* root : {Service::kBoardRoot, Service::kSignInRoot}) {
            SCOPED_TRACE(root);
            Rect panel = start.ui.events().screenBounds(*start.node(root)->find("Panel"));
            // Half a pixel is allowed for rounding in the layout.
            EXPECT_GE(panel.y, free.y - 0.5f);
            EXPECT_LE(panel.y + panel.h, free.y + free.h + 0.5f);
            EXPECT_NEAR(panel.y + panel.h / 2, free.y + free.h / 2, 0.5f) << "centred in what the strip leaves";
        }
    }
}

// The hint shows only when a name is refused; empty, it leaves no band between the name and the
// buttons, and the panel ends as far below the buttons as its title starts above.
TEST_F(SqliteGamesServiceTest, TheSignInScreenHasNoEmptyBandAboveItsButtons) {
    Start start(folder.path());
    start.signIn();
    start.step();
    GameObject& panel = *start.node(Service::kSignInRoot)->find("Panel");
    // Looks inside the panel, so that a node of the same name elsewhere in the scene is not
    // measured.
    auto box = [&](const std::string& name) { return start.ui.events().screenBounds(*panel.find(name)); };
    Rect whole = start.ui.events().screenBounds(panel), title = box("Title"), field = box(Service::kNameField);
    Rect hint = box(Service::kSignInHint), buttons = box("Buttons");
    EXPECT_GE(hint.y, field.y + field.h);
    EXPECT_LE(hint.y + hint.h, buttons.y);
    // A hint 20 high would allow a gap of up to 30 between the name field and the buttons.
    EXPECT_LE(buttons.y - (field.y + field.h), hint.h * 1.5f) << "the gap holds the hint and little more";
    EXPECT_NEAR(whole.y + whole.h - (buttons.y + buttons.h), title.y - whole.y, 1.0f);
}

TEST_F(SqliteGamesServiceTest, ADamagedFileIsMovedAsideAndAFreshOneStarted) {
    auto sqliteHeaderThenNoise = [] {
        // The length is given because the header ends in a zero byte, which a plain C string would
        // drop. With it the first 16 bytes are a valid SQLite header and the rest of the two
        // 4096-byte blocks is noise.
        std::string bytes("SQLite format 3\0", 16);
        bytes += std::string(8192 - 16, '\x5a');
        return bytes;
    };
    auto cutShort = [&] {
        TempDir other{"tr-games"};
        {
            // The store is closed at the end of this block before its bytes are read, so the half
            // that is kept comes from a finished database.
            auto db = LeaderboardDb::open(other.path());
            for (int i = 0; i < 200; ++i)
                db->reportScore("P" + std::to_string(i), "board", i, i);
        }
        std::string bytes = slurp(other.path() / kLeaderboardsFileName);
        return bytes.substr(0, bytes.size() / 2);
    };
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"noise", std::string(4096, '\x5a')},
        {"a database header, then noise", sqliteHeaderThenNoise()},
        {"a database cut short", cutShort()},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        TempDir here{"tr-games"};
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the service opens the file.
        std::ofstream(here.path() / kLeaderboardsFileName, std::ios::binary) << bytes;

        std::vector<std::string> errors;
        // Listening starts before the service does and ends after it is gone. The lambda refers to
        // `errors`, so the sink must be removed within this pass of the loop.
        int sink = Log::addSink([&](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors.push_back(line);
        });
        {
            // This start ends with its block, so the folder is looked at after the service has
            // finished with it.
            Start start(here.path());
            auto answer = start.signIn();
            start.step();
            start.typeName("Ana");
            start.press(Service::kSignInButton);
            EXPECT_EQ(answer(), std::optional<bool>(true));
            start.service->reportScore("b30", 12, {});
            start.step();
        }
        Log::removeSink(sink);

        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(here.path()))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos)
                aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(slurp(aside[0]), bytes) << "the damaged file is kept as it was";
        // A single error for the whole run: later use of the store in the same start, such as the
        // score report, must not complain again.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("moved aside"), std::string::npos) << errors[0];

        // The fresh file holds what this run did.
        auto db = LeaderboardDb::open(here.path());
        EXPECT_EQ(db->signedInPlayer(), std::optional<std::string>("Ana"));
        LeaderboardQuery query;
        query.boardId = "b30";
        // Name and score are read back through a newly opened store, so they must have reached the
        // fresh file and not just the memory of the run above.
        EXPECT_TRUE(db->loadScores(std::string("Ana"), query));
        ASSERT_TRUE(query.localUserScore);
        EXPECT_EQ(query.localUserScore->value, 12);
    }
}

}  // namespace
}  // namespace tr
