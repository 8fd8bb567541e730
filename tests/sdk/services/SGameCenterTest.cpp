// The framework's leaderboard component over the local games service, and over a service that
// fails or is unsupported: what it signs in, posts and reads back, what it announces on the bus,
// and the one log line each failure becomes.

#include "platform/services/DesktopServices.h"
#include "sdk/services/SGameCenter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempDir.h"
#include "foundation/bus/SListenerManager.h"
#include "foundation/log/SLogger.h"
#include "platform/engine/Engine.h"
#include "platform/files/Paths.h"
#include "platform/services/GamesServices.h"
#include "platform/services/LeaderboardDb.h"
#include "platform/services/SqliteGamesService.h"
#include "platform/ui/UiSystem.h"
#include "sdk/core/model/GameCenterModel.h"

namespace InHouseSDK {
namespace {

namespace fs = std::filesystem;

// What the bus carried, by a plain function handler.
struct BusLog {
    // A function-local static lets the handlers below, which have no object to write to, share one
    // list. It lives as long as the process, so SetUp has to empty it or one test would count the
    // events of another.
    static std::vector<SListenType>& kinds() {
        static std::vector<SListenType> k;
        return k;
    }
    static std::vector<std::string>& labels() {
        static std::vector<std::string> l;
        return l;
    }
    static void OnAuthenticated(const Payload&) { kinds().push_back(SListenType::GAMECENTER_AUTHENTICATED); }
    static void OnRecord(const Payload& value) {
        kinds().push_back(SListenType::ANALYTIS_RECORD);
        // get_if gives null when the payload holds something other than a string, so such a record
        // is counted as an event but adds no label.
        if (auto* text = std::get_if<std::string>(&value)) labels().push_back(*text);
    }
};

// A service whose every call can fail, or that says it is unsupported; it records what it was asked.
class FakeGamesService : public tr::GamesService {
  public:
    bool isSupported = true;
    // Makes each recorded call throw after it has been noted, and makes authenticated() throw as
    // well.
    bool fails = false;
    bool signedIn = false;
    std::vector<std::string> calls;

    bool supported() const override { return isSupported; }
    void activate() override { call("activate"); }
    bool activated() const override { return true; }
    // The answer comes inside the call itself, so a test needs no frame step to see it. With fails
    // set, the throw in call() comes first and done is not run.
    void authenticate(Done done) override {
        call("authenticate");
        if (done) done(true);
    }
    // Being const, this query leaves no entry in calls. authenticate() does not change signedIn,
    // so the fake stays signed out even after it has answered true.
    bool authenticated() const override {
        if (fails) throw std::runtime_error("service down");
        return signedIn;
    }
    std::optional<std::string> localPlayerName() const override { return std::nullopt; }
    // The completion is dropped here and in the two loads and reports below, so whoever waits for
    // one gets no answer from this fake.
    void reportScore(const std::string& board, std::int64_t, Done) override { call("reportScore " + board); }
    void loadScores(std::shared_ptr<tr::LeaderboardQuery>, Done) override { call("loadScores"); }
    void reportProgress(const std::string&, double, Done) override { call("reportProgress"); }
    void showLeaderboards(const std::vector<std::string>&) override { call("showLeaderboards"); }
    void showAchievements() override { call("showAchievements"); }

  private:
    void call(const std::string& what) {
        // Noted before the throw, so the list also shows attempts that failed.
        calls.push_back(what);
        if (fails) throw std::runtime_error("service down");
    }
};

class SGameCenterTest : public testing::Test {
  protected:
    void SetUp() override {
        // The tests open the leaderboard database in this same folder, to seed it beforehand or to
        // read what the service stored.
        engine.setPaths(std::make_unique<tr::Paths>(folder, folder / "cache"));
        tr::installDesktopServices(engine);
        BusLog::kinds().clear();
        BusLog::labels().clear();
        // The bus is a single instance reached from everywhere, whereas the engine is new for each
        // test. It is initialised before the two handlers are registered on it.
        SListenerManager* bus = SListenerManager::Instance();
        bus->Init(false);
        bus->Register(SListenType::GAMECENTER_AUTHENTICATED, Handler(&BusLog::OnAuthenticated));
        bus->Register(SListenType::ANALYTIS_RECORD, Handler(&BusLog::OnRecord));
        // The callback captures this fixture, so the id is kept for TearDown. Without the
        // unsubscribe, a later log line would write into a destroyed vector.
        logId = SLogger::OnLog().Subscribe(
            [this](Channel, Priority, const std::string& line) { logLines.push_back(line); });
        center = &engine.scene().create("SDK").addComponent<SGameCenter>();
        // With 2, Init stores the model but opens no sign-in, so each test chooses when signing in
        // starts. Only the first test sets 1.
        model.IsOn = 2;
        model.LeaderboardID = "b30";
        model.LeaderboardIDs = {"b15", "b30"};
    }
    void TearDown() override { SLogger::OnLog().Unsubscribe(logId); }

    // Sign-in results, score posts and score answers from the local service arrive on later
    // frames, so tests step before they look for them.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.step();
    }
    tr::SqliteGamesService& local() {
        // The cast is unchecked. It holds only while the desktop services' own games service is
        // installed, so a test that has called fake() must not use local().
        return static_cast<tr::SqliteGamesService&>(*tr::GamesServices::current());
    }
    FakeGamesService& fake() {
        auto made = std::make_unique<FakeGamesService>();
        // The reference is taken before the pointer is moved away. The registry owns the fake from
        // then on, and the reference lasts only as long as the fake stays installed.
        FakeGamesService& ref = *made;
        tr::GamesServices::install(std::move(made));
        return ref;
    }
    // Signs in as `name` through the overlay.
    void signIn(const std::string& name) {
        // The first step brings up the overlay and the second delivers the submitted name.
        // Skipping either one leaves the component signed out.
        center->ActiveGameCenter();
        step();
        local().submitSignIn(name);
        step();
        // A failed ASSERT inside a helper returns from the helper only, so the calling test
        // carries on after it.
        ASSERT_TRUE(center->IsInitialized());
    }
    // The line the logger hands its subscribers for MESSAGE (framework channel, Info).
    static std::vector<std::string> Lines(const std::vector<std::string>& messages) {
        std::vector<std::string> out;
        // Order is kept, so comparing the result with logLines checks the sequence as well as the
        // texts.
        for (const std::string& m : messages)
            out.push_back(SLogger::ContructFinalString(Channel::InHouseSDK, Priority::Info, m, true));
        return out;
    }
    // Counts lines that contain the part, not occurrences: a line that holds it twice still adds
    // one.
    int linesWith(const std::string& part) const {
        int n = 0;
        for (const std::string& line : logLines)
            n += line.find(part) != std::string::npos;
        return n;
    }
    int events(SListenType kind) const {
        int n = 0;
        for (SListenType k : BusLog::kinds())
            n += k == kind;
        return n;
    }

    // Members are destroyed in reverse order, so the UI goes before the engine it refers to, and
    // the folder goes last, after everything that may have files in it.
    tr::TempDir folder{"tr-gamecenter"};
    tr::Engine engine;
    tr::UiSystem ui{engine};
    // Not owned: the component belongs to a scene object inside the engine.
    SGameCenter* center = nullptr;
    // Init keeps this object's address, as Data() shows, so the component works on this very model
    // and even rewrites its LeaderboardID.
    GameCenterModel model;
    std::vector<std::string> logLines;
    int logId = 0;
};

TEST_F(SGameCenterTest, SignInThroughTheOverlayAnnouncesItOnTheBus) {
    model.IsOn = 1;
    center->Init(&model);
    step();
    ASSERT_NE(local().signInOverlay(), nullptr);
    // Opening the overlay is not a sign-in yet, so nothing may have been announced.
    EXPECT_EQ(events(SListenType::GAMECENTER_AUTHENTICATED), 0);
    local().submitSignIn("Ana");
    EXPECT_EQ(events(SListenType::GAMECENTER_AUTHENTICATED), 0) << "delivered on a later frame";
    step();
    EXPECT_EQ(events(SListenType::GAMECENTER_AUTHENTICATED), 1);
    EXPECT_TRUE(center->IsInitialized());

    center->ActiveGameCenter();  // silent now, and announced again
    step();
    // The player is already known, so the second request needs no overlay, yet the count still
    // rises from 1 to 2.
    EXPECT_EQ(local().signInOverlay(), nullptr);
    EXPECT_EQ(events(SListenType::GAMECENTER_AUTHENTICATED), 2);
}

TEST_F(SGameCenterTest, ACancelledSignInAnnouncesNothing) {
    center->Init(&model);
    center->ActiveGameCenter();
    step();
    local().cancelSignIn();
    // Two frames, one more than a successful sign-in needs, so a late announcement would be
    // caught.
    step(2);
    EXPECT_EQ(events(SListenType::GAMECENTER_AUTHENTICATED), 0);
    EXPECT_FALSE(center->IsInitialized());
    EXPECT_TRUE(logLines.empty());
}

TEST_F(SGameCenterTest, InitSignsInOnlyWhenSwitchedOnWithExactlyOne) {
    // The blanks show when the id is trimmed: it is unchanged after Init and reads "b30" once the
    // sign-in has gone through.
    model.LeaderboardID = "  b30 \t";
    center->Init(&model);
    step();
    EXPECT_EQ(center->Data(), &model);
    EXPECT_EQ(local().signInOverlay(), nullptr);
    EXPECT_EQ(model.LeaderboardID, "  b30 \t");

    center->Init(nullptr);  // leaves it as it was
    EXPECT_EQ(center->Data(), &model);

    signIn("Ana");
    EXPECT_EQ(model.LeaderboardID, "b30");
    center->ReportScore(41);
    step();
    // A second handle on the same folder reads what the service wrote. The score must be filed
    // under the trimmed id, with no board named after the padded one.
    auto db = tr::LeaderboardDb::open(folder);
    EXPECT_EQ(db->boards(), std::vector<std::string>{"b30"});
    // The match is literal, so the text has to be spelled exactly as the component logs it.
    EXPECT_EQ(linesWith("succefully post score leaderboard ? True"), 1);
}

TEST_F(SGameCenterTest, ScoresWhileSignedOutLeaveNoTrace) {
    center->Init(&model);
    // Both forms are tried: one names its board, the other takes the board from the model.
    center->ReportScore("b30", 10);
    center->ReportScore(10);
    bool answered = false;
    center->RetrieveScore("b30", [&](std::int64_t) { answered = true; });
    step(3);
    EXPECT_FALSE(answered) << "no answer at all while signed out";
    // No query object was created, so the request stopped before it reached the service.
    EXPECT_EQ(center->m_Leaderboard, nullptr);
    EXPECT_TRUE(tr::LeaderboardDb::open(folder)->boards().empty());
    EXPECT_TRUE(logLines.empty());
}

TEST_F(SGameCenterTest, EachRetrieveReadsItsOwnBoardOnce) {
    {
        // The inner scope closes this handle before the component starts using the database.
        auto db = tr::LeaderboardDb::open(folder);
        db->reportScore("Ana", "b15", 5, 1);
        db->reportScore("Ana", "b30", 30, 2);
        // Only Bo has a score on b45, so Ana, who signs in below, must get the "no score" answer
        // there.
        db->reportScore("Bo", "b45", 45, 3);
    }
    center->Init(&model);
    signIn("Ana");
    std::vector<std::pair<std::string, std::int64_t>> answers;
    for (std::string board : {"b15", "b30", "b45"})
        center->RetrieveScore(board, [&answers, board](std::int64_t v) { answers.emplace_back(board, v); });
    center->RetrieveScore("b60", nullptr);  // an absent completion is skipped
    EXPECT_TRUE(answers.empty());
    ASSERT_NE(center->m_Leaderboard, nullptr);
    // The field holds just the latest query. The earlier ones must still answer from their own
    // boards, which would go wrong if completions read this field instead of their own query.
    EXPECT_EQ(center->m_Leaderboard->boardId, "b60");
    step(3);
    using Answer = std::pair<std::string, std::int64_t>;
    // Ana's 5 and 30 come back in the order asked, and b45 gives -1 because its one score is Bo's.
    EXPECT_EQ(answers, (std::vector<Answer>{{"b15", 5}, {"b30", 30}, {"b45", -1}}));
}

TEST_F(SGameCenterTest, TheLeaderboardScreenOpensOnTheConfiguredBoardsWithItsLabel) {
    center->ShowLeaderboardUI();  // before Init: nothing at all
    step();
    EXPECT_TRUE(BusLog::labels().empty());
    EXPECT_EQ(local().leaderboardOverlay(), nullptr);

    center->Init(&model);
    center->ShowLeaderboardUI();
    step();
    EXPECT_EQ(BusLog::labels(), std::vector<std::string>{"s_leaderboard"});
    ASSERT_NE(local().leaderboardOverlay(), nullptr);
    // The screen starts on the first entry of LeaderboardIDs, not on LeaderboardID, which is b30
    // here.
    EXPECT_EQ(local().shownBoard(), "b15");
    EXPECT_NE(engine.scene().findByName("GAMES_BOARD_TAB_2"), nullptr);
}

TEST_F(SGameCenterTest, AnUnsupportedServiceStillSignsInForTheLeaderboardScreen) {
    FakeGamesService& service = fake();
    service.isSupported = false;
    center->Init(&model);
    center->ActiveGameCenter();
    // ActiveGameCenter checks for support and returns without touching the service, whereas
    // ShowLeaderboardUI below activates and authenticates before it shows the boards.
    EXPECT_TRUE(service.calls.empty());
    EXPECT_FALSE(center->IsAvailable());
    center->ShowLeaderboardUI();
    EXPECT_EQ(service.calls, (std::vector<std::string>{"activate", "authenticate", "showLeaderboards"}));
    // No step is needed, since the fake answers authenticate at once.
    EXPECT_EQ(events(SListenType::GAMECENTER_AUTHENTICATED), 1);
    EXPECT_EQ(BusLog::labels(), std::vector<std::string>{"s_leaderboard"});
}

TEST_F(SGameCenterTest, EveryFailureBecomesItsOwnLogLineAndNothingEscapes) {
    struct Case {
        const char* name;
        std::function<void(SGameCenter&)> call;
        std::vector<std::string> lines;
    };
    // ActiveGameCenter yields two lines because a failed activation does not stop the
    // authentication. ReportScore stops at the sign-in check, so its line names IsInitialized and
    // the post is not attempted.
    const std::vector<Case> cases = {
        {"ActiveGameCenter",
         [](SGameCenter& c) { c.ActiveGameCenter(); },
         {"------ Activate - EXCEPTION : service down", "------ Authenticate - EXCEPTION : service down"}},
        {"ShowLeaderboardUI",
         [](SGameCenter& c) { c.ShowLeaderboardUI(); },
         {"------ ShowLeaderboardUI - EXCEPTION : service down"}},
        {"ReportScore",
         [](SGameCenter& c) { c.ReportScore("b30", 3); },
         {"------ IsInitialized - EXCEPTION : service down"}},
        {"ShowAchievenment",
         [](SGameCenter& c) { c.ShowAchievenment(); },
         {"------ ShowAchievenment - EXCEPTION : service down"}},
        {"ReportAchievement",
         [](SGameCenter& c) { c.ReportAchievement("first_win", 100); },
         {"------ ReportAchievement - EXCEPTION : service down"}},
    };
    FakeGamesService& service = fake();
    service.fails = true;
    center->Init(&model);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the comparison below sees the lines of one call only.
        logLines.clear();
        EXPECT_NO_THROW(c.call(*center));
        EXPECT_EQ(logLines, Lines(c.lines));
    }
    EXPECT_EQ(events(SListenType::GAMECENTER_AUTHENTICATED), 0);

    logLines.clear();
    std::vector<std::int64_t> answers;
    // A failing sign-in check differs from being signed out: here the caller gets -1 immediately,
    // there it gets no answer at all.
    center->RetrieveScore("b30", [&](std::int64_t v) { answers.push_back(v); });
    EXPECT_EQ(answers, std::vector<std::int64_t>{-1}) << "answered at once";
    EXPECT_EQ(logLines, Lines({"------ IsInitialized - EXCEPTION : service down"}));
    // Further frames must not bring a second answer.
    step(2);
    EXPECT_EQ(answers.size(), 1u);
}

}  // namespace
}  // namespace InHouseSDK
