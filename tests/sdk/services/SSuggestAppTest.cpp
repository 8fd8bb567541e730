// The cross-promotion resources against a loopback server: which games stay offered, what is
// fetched at a start and what is kept of the answers, and which game is ready to show.

#include "sdk/services/SSuggestApp.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "sdk/core/SConstant.h"
#include "sdk/core/SDataManager.h"
#include "sdk/core/model/SDataModel.h"
#include "sdk/popups/SuggestPopup.h"
#include "sdk/services/SuggestServer.h"

namespace InHouseSDK::test {
namespace {

namespace fs = std::filesystem;
using Files = std::vector<std::string>;

// Served as /config.json and later compared byte for byte with the copy on disk, so a document
// that was parsed and written out again would not pass.
const std::string kGoodConfig = Config{}.json();

class SSuggestAppTest : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite. The route table is taken by reference, so the
    // entries stay in place for all the tests that follow.
    static void SetUpTestSuite() {
        auto& r = routes();
        r["/config.json"] = ok(kGoodConfig);
        r["/suggest.json"] = ok(R"({"IsOn": 1, "Packages": []})");
        // From here on come the unusable documents: cut-off JSON, valid JSON that is not an
        // object, blank text, an object without its list, and an error status.
        r["/broken.json"] = ok(R"({"App": {"GameID": )");
        r["/null.json"] = ok("null");
        r["/number.json"] = ok("42");
        r["/blank.json"] = ok("  \n ");
        r["/nolist.json"] = ok(R"({"IsOn": 1})");
        r["/missing.json"] = tr::LoopbackServer::reply(404, "Not Found", "{}");
        for (const char* name : {"/a.png", "/b.png", "/c.png", "/d.png"})
            r[name] = ok(shippedPng());
        r["/clip.mp4"] = ok(shippedClip());
        // The name and the game's type say picture but the bytes say GIF, so a check of the
        // extension alone would let it through.
        r["/gif-as.png"] = ok("GIF89a" + std::string(64, '\0'));
        r["/text-as.mp4"] = ok("<html>not a clip</html>");
        r["/empty.png"] = ok("");
        // A picture's signature padded to the media limit, and one byte past it.
        const std::string pngSignature("\x89PNG\r\n\x1a\n", 8);
        // The signature takes 8 bytes, so padding of the limit minus 8 lands exactly on the limit,
        // and minus 7 lands one byte beyond it.
        r["/at-limit.png"] = ok(pngSignature + std::string(SSuggestApp::kMaxMediaBytes - 8, '\0'));
        r["/past-limit.png"] = ok(pngSignature + std::string(SSuggestApp::kMaxMediaBytes - 7, '\0'));
        // The body is a good picture, which leaves the status code as the sole reason to refuse
        // it.
        r["/error.png"] = tr::LoopbackServer::reply(500, "Internal Server Error", shippedPng());
        // Promises the whole picture, sends a tenth of it and hangs up.
        std::string png = shippedPng();
        r["/truncated.png"] = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(png.size()) +
                              "\r\nConnection: close\r\n\r\n" + png.substr(0, png.size() / 10);
    }

    // The games go into a section that also names the remote list, so a start has two documents
    // and the media to fetch. Tests that want media alone clear configUrl and build the section
    // again without a URL.
    Config config(const std::vector<Game>& games, int isDownload = 1) {
        Config c;
        c.isDownload = isDownload;
        c.configUrl = w.url("/config.json");
        c.suggest = suggestSection(games, 0, 0, "", w.url("/suggest.json"));
        return c;
    }
    // Reads the list as it stands after Init, when unusable, finished and unsuited games have
    // already been dropped.
    std::vector<std::string> offered() {
        std::vector<std::string> ids;
        for (const SuggestItemModel& item : SDataManager::Instance()->Data()->Suggest.Packages)
            ids.push_back(item.GameID);
        return ids;
    }

    SuggestWorld w;
};

TEST_F(SSuggestAppTest, AStartFetchesBothDocumentsAndAtMostTwoMissingMedia) {
    const std::string kConfig = "data/config/config_app_remote-android.json";
    const std::string kGlobal = "data/config/config_suggest_remote-android.json";
    // In the first row the configuration copy is on disk although nothing was requested, so its
    // presence alone does not prove a fetch; the hit counts below do.
    struct Row {
        const char* what;
        int isDownload;
        std::vector<std::string> onDisk;  // media present before the start
        Files after;
    } rows[] = {
        {"IsDownload 0 fetches nothing, not even the documents", 0, {}, {kConfig}},
        {"the first two of three missing pictures",
         1,
         {},
         {kConfig, kGlobal, "data/image/a.png", "data/image/b.png"}},
        {"a picture on disk does not count toward the two",
         1,
         {"data/image/a.png"},
         {kConfig, kGlobal, "data/image/a.png", "data/image/b.png", "data/image/c.png"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::error_code ignored;
        // Each row begins with an empty folder, or pictures fetched by the row before would count
        // as already present.
        fs::remove_all(w.world.data() / "data", ignored);
        for (const std::string& file : row.onDisk)
            ASSERT_TRUE(tr::writeFileAtomic(w.dataFile(file), shippedPng()));
        // Hits add up across the rows, so the row without downloads compares the count before and
        // after instead of expecting zero.
        int before = w.server.hits("/a.png") + w.server.hits("/config.json") + w.server.hits("/suggest.json");
        w.start(config({{"a", "image", w.url("/a.png")},
                        {"b", "image", w.url("/b.png")},
                        {"c", "image", w.url("/c.png")},
                        {"v", "gif", w.url("/d.png")}},
                       row.isDownload));
        ASSERT_TRUE(w.settle());
        EXPECT_EQ(w.files(), row.after);
        int after = w.server.hits("/a.png") + w.server.hits("/config.json") + w.server.hits("/suggest.json");
        if (row.isDownload == 0) {
            EXPECT_EQ(after, before);
        }
        EXPECT_EQ(w.server.hits("/d.png"), 0) << "gif media are never fetched";
    }
}

// An empty list still counts as a usable document and replaces the kept copy, whereas an object
// with no list at all does not.
TEST_F(SSuggestAppTest, OnlyAUsableDocumentReplacesTheKeptCopy) {
    const fs::path global = w.dataFile("data/config/config_suggest_remote-android.json");
    const std::string kept = R"({"IsOn": 1, "Packages": [{"GameID": "kept"}]})";
    struct Row {
        const char* path;
        bool replaced;
    } rows[] = {
        {"/suggest.json", true}, {"/broken.json", false}, {"/null.json", false},    {"/number.json", false},
        {"/blank.json", false},  {"/nolist.json", false}, {"/missing.json", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // Written anew for each row, since the first row replaces it.
        ASSERT_TRUE(tr::writeFileAtomic(global, kept));
        Config c = config({});
        c.suggest = suggestSection({}, 0, 0, "", w.url(row.path));
        w.start(c);
        ASSERT_TRUE(w.settle());
        std::string now = fileBytes(global);
        if (row.replaced)
            EXPECT_EQ(now, R"({"IsOn": 1, "Packages": []})");
        else
            EXPECT_EQ(now, kept);
        // The remote copy of the whole document is checked the same way.
        EXPECT_EQ(fileBytes(w.dataFile("data/config/config_app_remote-android.json")), kGoodConfig);
    }
    // Now the main document is the broken one. The file must still hold the configuration this
    // start was given, not the cut-off text from the server.
    Config broken = config({});
    broken.configUrl = w.url("/broken.json");
    w.start(broken);
    ASSERT_TRUE(w.settle());
    EXPECT_EQ(fileBytes(w.dataFile("data/config/config_app_remote-android.json")), broken.json());
}

TEST_F(SSuggestAppTest, MediaAreKeptOnlyWholeAndOfTheirKind) {
    struct Row {
        const char* what;
        Game game;
        bool kept;
    } rows[] = {
        {"a picture", {"pic", "image", "/a.png"}, true},
        {"a clip", {"clip", "video", "/clip.mp4"}, true},
        {"a gif sent as the picture", {"gifpic", "image", "/gif-as.png"}, false},
        {"a web page sent as the clip", {"page", "video", "/text-as.mp4"}, false},
        {"an empty body", {"empty", "image", "/empty.png"}, false},
        {"a body of the media limit", {"atlimit", "image", "/at-limit.png"}, true},
        {"a body past the media limit", {"pastlimit", "image", "/past-limit.png"}, false},
        {"a server error with a body", {"error", "image", "/error.png"}, false},
        {"a body cut off mid-way", {"cut", "image", "/truncated.png"}, false},
        {"no server at all", {"nowhere", "image", "http://127.0.0.1:1/x.png"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::error_code ignored;
        fs::remove_all(w.world.data() / "data", ignored);
        Game game = row.game;
        // Table entries that begin with a slash get the test server's address. The "nowhere" row
        // has a full URL of its own and keeps it, so its connection goes to a port where no server
        // is expected.
        if (game.url.front() == '/') game.url = w.url(game.url);
        Config c = config({game});
        // With both document URLs absent, the media file is the one thing a start could write, so
        // the folder can be compared exactly.
        c.configUrl = "";
        c.suggest = suggestSection({game});
        w.start(c);
        ASSERT_TRUE(w.settle());
        Files expected;
        if (row.kept)
            expected.push_back(game.type == "image" ? "data/image/" + game.id + ".png"
                                                    : "data/video/" + game.id + ".mp4");
        // Nothing else either: no half file, no temporary file left beside the target.
        EXPECT_EQ(w.files(true), expected);
        // Readiness must agree with the disk: a refused download leaves the game unready, and the
        // caller needs no separate error flag.
        EXPECT_EQ(w.suggest()->IsReadyByRes(SDataManager::Instance()->Data()->Suggest.Packages.at(0)),
                  row.kept);
    }
}

TEST_F(SSuggestAppTest, AnIdThatCannotNameAFileIsDroppedAndWritesNothing) {
    // These ids would climb out of the folder, add a path level, hold a space or a percent sign,
    // or run to 65 characters.
    const std::vector<std::string> hostile = {
        "../escape", "..", ".", "a/b", "a\\\\b", "/abs", "with space", std::string(65, 'x'), "%2e%2e"};
    std::vector<Game> games;
    for (const std::string& id : hostile)
        games.push_back({id, "image", w.url("/a.png")});
    // The one good id has a capital, digits, a hyphen, an underscore and a dot, so a dot inside a
    // name is allowed although "." and ".." are not.
    games.push_back({"Fine-id_2.0", "image", w.url("/b.png")});
    SdkLog log;
    Config c = config(games);
    c.configUrl = "";
    c.suggest = suggestSection(games);
    w.start(c);
    ASSERT_TRUE(w.settle());
    EXPECT_EQ(offered(), std::vector<std::string>{"Fine-id_2.0"});
    EXPECT_EQ(w.files(true), Files{"data/image/Fine-id_2.0.png"});
    // The dropped games all point to /a.png and the good one to /b.png, so a zero here means that
    // none of the dropped ones was requested.
    EXPECT_EQ(w.server.hits("/a.png"), 0);
    EXPECT_FALSE(fs::exists(w.world.data() / "escape.png"));
    EXPECT_TRUE(log.contains("'../escape' is dropped")) << log.text();
    for (const std::string& id : hostile) {
        SCOPED_TRACE(id);
        // The path methods refuse these ids on their own as well, returning an empty path, so a
        // caller that bypasses the filtered list still gets no file name.
        EXPECT_FALSE(SSuggestApp::IsSafeGameID(id));
        EXPECT_EQ(w.suggest()->GetRemoteImagePath(id), "");
        EXPECT_EQ(w.suggest()->GetRemoteVideoPath(id), "");
    }
}

TEST_F(SSuggestAppTest, OneFileIsFetchedOnceAtATimeAndAStalledServerHoldsNoFrame) {
    Config c = config({});
    c.configUrl = "";
    c.suggest = suggestSection({});
    w.start(c);
    SSuggestApp& suggest = *w.suggest();
    std::string path = suggest.GetRemoteImagePath("same");
    suggest.DowloadImage(path, w.url("/a.png"));
    // The target path marks a download as running, so this second request adds nothing: one is
    // pending and the server sees one hit.
    suggest.DowloadImage(path, w.url("/a.png"));
    EXPECT_EQ(suggest.PendingDownloads(), 1u);
    ASSERT_TRUE(w.settle());
    EXPECT_EQ(w.server.hits("/a.png"), 1);
    EXPECT_TRUE(fs::is_regular_file(path));

    // A server that never answers: the game goes on frame by frame and nothing is written.
    std::string stalled = suggest.GetRemoteImagePath("stalled");
    suggest.DowloadImage(stalled, w.url("/never"));
    double before = w.world.engine->time().time();
    w.world.seconds(1);
    // Sixty frames of a sixtieth of a second make one second, and the tolerance of 0.02 is a
    // little over one frame.
    EXPECT_NEAR(w.world.engine->time().time() - before, 1.0, 0.02);
    // The request is still open when the test ends, so tearing down the world has to cope with an
    // unfinished download.
    EXPECT_TRUE(suggest.IsDownloading(stalled));
    EXPECT_FALSE(fs::exists(stalled));
}

TEST_F(SSuggestAppTest, TheListDropsThisGameDoneGamesAndOtherLanguagesInTheEnglishApp) {
    struct Row {
        int applyLang;
        std::vector<std::string> offered;
    } rows[] = {{1, {"en"}}, {0, {"vi", "en"}}, {2, {"vi", "en"}}};
    // "tap_race" is this game's own id, and "done" is marked as suggested in the preferences.
    // ApplyLang 1 also drops "vi", whose language is 0, while 0 and 2 keep both languages.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.applyLang);
        Config c = config({{"tap_race", "image", "", "Textures/Suggest/bubble_pairs"},
                           {"done", "image", "", "Textures/Suggest/bubble_pairs"},
                           {"vi", "image", "", "Textures/Suggest/bubble_pairs", 0},
                           {"en", "image", "", "Textures/Suggest/bubble_pairs", 1}},
                          0);
        c.applyLang = row.applyLang;
        w.world.configure(c);
        w.world.start(false);
        // Set between start and Init because the list is filtered during Init; a later write would
        // leave "done" in the list.
        w.world.prefs().setInt("PLAY_PREF_SUGGEST_done", 1);
        w.world.sdk().Init(false);
        EXPECT_EQ(offered(), row.offered);
        // The folders are made even though downloads are off in this test.
        for (const char* folder : {"config", "image", "video", "gif"})
            EXPECT_TRUE(fs::is_directory(w.dataFile(std::string("data/") + folder))) << folder;
    }
}

TEST_F(SSuggestAppTest, TheReadyGameFollowsForceIdThenTheListOrder) {
    // Both files are written before the loop and stay for every row. "anim" comes before "pic" in
    // the list, so it wins whenever no usable game is forced.
    ASSERT_TRUE(tr::writeFileAtomic(w.dataFile("data/image/pic.png"), shippedPng()));
    ASSERT_TRUE(tr::writeFileAtomic(w.dataFile("data/gif/anim.gif"), "GIF89a"));
    const std::vector<Game> games = {
        {"nomedia", "image", "", ""},
        {"clip", "video", "", ""},
        {"anim", "gif", "", ""},
        {"pic", "image", "", ""},
        {"shipped", "video", "", "Videos/Suggest/star_hop"},
        {"done", "image", "", "x"},
        {"odd", "banner", "", ""},
        {"gifnone", "gif", "", ""},
    };
    struct Row {
        std::string forceId;
        std::string ready;
    } rows[] = {
        {"", "anim"},              // the first in order with its media on disk
        {" shipped ", "shipped"},  // forced, trimmed, ready by its shipped clip alone
        {"done", "anim"},          // forced but already suggested
        {"nomedia", "anim"},       // forced but its media is missing
        {"elsewhere", "anim"},     // not in the list
        {"pic", "pic"},
    };
    // A forced id counts only if that game is in the list and ready; otherwise the choice falls
    // back to the list order, so a bad ForceId does not leave the player without a suggestion.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.forceId);
        Config c = config(games, 0);
        c.suggest = suggestSection(games, 0, 0, row.forceId);
        w.world.configure(c);
        w.world.start(false);
        w.world.prefs().setInt("PLAY_PREF_SUGGEST_done", 1);
        w.world.sdk().Init(false);
        std::optional<SuggestItemModel> ready = w.suggest()->GetReadySuggest();
        ASSERT_TRUE(ready);
        EXPECT_EQ(ready->GameID, row.ready);
    }
    const std::vector<SuggestItemModel>& list = SDataManager::Instance()->Data()->Suggest.Packages;
    // The id is blank once trimmed, and that finds no game rather than the first one.
    EXPECT_EQ(SSuggestApp::GetSuggestById(list, "  "), nullptr);
    // Positions refer to the filtered list: with "done" gone, "odd" moves from 6 to 5 and
    // "gifnone" from 7 to 6.
    EXPECT_FALSE(w.suggest()->IsReadyByRes(list.at(6))) << "a gif without a file";
    EXPECT_FALSE(w.suggest()->IsReadyByRes(list.at(5))) << "an unknown kind";
}

TEST_F(SSuggestAppTest, TheFirstFrameShowsThePopupByOpenCountAndFrequency) {
    // With an open count of 1 the frequency decides: 100 shows the popup and 0 does not. The last
    // row keeps 100 and is held back by its open count of 5.
    struct Row {
        int frequency, openCount;
        bool shown;
    } rows[] = {{100, 1, true}, {0, 1, false}, {100, 5, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.frequency) + " " + std::to_string(row.openCount));
        Config c = config({{"shipped", "video", "", "Videos/Suggest/star_hop"}}, 0);
        // Replaces the section made by config() to pass the two values under test. The game uses a
        // shipped texture, so it is ready without any download.
        c.suggest = suggestSection({{"shipped", "image", "", "Textures/Suggest/bubble_pairs"}}, row.frequency,
                                   row.openCount);
        SManager& sdk = w.start(c);
        SDKBasePopup* popup = sdk.pSuggest.get();
        // A popup that was not created and one that is hidden both count as not shown, so the
        // pointer is tested first.
        EXPECT_EQ(popup && !popup->IsHide(), row.shown);
        if (row.shown) {
            EXPECT_EQ(popup->gameObject().name(), SConstant::NAME_SDK_SUGGEST_POPUP);
        }
    }
}

}  // namespace
}  // namespace InHouseSDK::test

namespace InHouseSDK::test {
namespace {

// Answers every request with a promise of a large body and then one byte every 50 ms, for at
// most five seconds per connection.
class DribblingServer {
  public:
    // The port is left at 0, so the system picks a free one and getsockname reads it back. If a
    // call fails, no thread starts and port_ stays 0.
    DribblingServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listen_, 4) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // The order matters: the flag ends the loops, the join waits for the thread, and then the
    // socket is closed. Closing it earlier could leave the thread polling a descriptor number that
    // has been given to something else.
    ~DribblingServer() {
        stop_ = true;
        ::shutdown(listen_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        ::close(listen_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/slow.png"; }
    int connections() const { return connections_; }

  private:
    // Handles one client at a time on its own thread. The 100 ms poll limit makes the loop look at
    // stop_ regularly even when nobody connects.
    void serve() {
        while (!stop_) {
            pollfd fd{listen_, POLLIN, 0};
            if (::poll(&fd, 1, 100) <= 0) continue;
            int client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            ++connections_;
            char head[2048];
            (void)!::recv(client, head, sizeof head, 0);
            // Begins like a real picture, so the download is not given up for its kind. The escape
            // ends at 89 because P is not a hex digit.
            std::string start = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n\x89PNG";
            (void)!::send(client, start.data(), start.size(), MSG_NOSIGNAL);
            // A hundred bytes at 50 ms each take five seconds and come nowhere near the promised
            // 100000, so the body cannot complete before the client's time limit.
            for (int i = 0; i < 100 && !stop_; ++i) {
                // MSG_NOSIGNAL turns a write to a closed connection into an error return; without
                // it SIGPIPE would end the whole test program.
                if (::send(client, "x", 1, MSG_NOSIGNAL) <= 0) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            ::close(client);
        }
    }

    int listen_ = -1;
    int port_ = 0;
    // The flag and the counter are shared between the test's thread and the serving thread, hence
    // the atomics.
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

TEST_F(SSuggestAppTest, ADribblingServerTimesOutWritesNothingAndIsAskedAgainNextStart) {
    DribblingServer slow;
    Game game{"slow", "image", slow.url()};
    Config c = config({game});
    c.configUrl = "";
    c.suggest = suggestSection({game});
    // The second pass shows that a timed-out download is not remembered as done or failed for
    // good: each start connects once more, giving 1 and then 2 connections.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        w.start(c, false);
        // Must be set before the first step, because that frame starts the download. The server
        // sends for up to five seconds, so a limit of half a second cuts in well before it stops.
        w.suggest()->downloadTimeoutSeconds = 0.5;
        w.world.step();  // the first frame starts the download
        ASSERT_TRUE(w.suggest()->IsDownloading(w.suggest()->GetRemoteImagePath("slow")));
        // Frames go on at the fixed step while the body trickles in.
        double before = w.world.engine->time().time();
        // Thirty frames of a sixtieth of a second make the 0.5 expected below, so game time does
        // not wait for the network.
        w.world.step(30);
        EXPECT_NEAR(w.world.engine->time().time() - before, 0.5, 0.01);
        ASSERT_TRUE(w.settle());
        // The bytes that did arrive must leave neither a partial picture nor a temporary file.
        EXPECT_EQ(w.files(true), Files{});
        EXPECT_EQ(slow.connections(), start);
    }
}

}  // namespace
}  // namespace InHouseSDK::test
