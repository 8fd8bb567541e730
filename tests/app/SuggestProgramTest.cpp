// The cross-promotion of the real program against a loopback server: the first start downloads
// the documents and a promoted game's picture, the next one offers that game, and its play button
// opens the game's store page and uses the game up.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "TempDir.h"
#include "platform/net/LoopbackServer.h"
#include "platform/prefs/SqlitePrefs.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A file that cannot be opened reads as an empty string. The comparisons below then fail against
// their expected text, and json::parse throws on it.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The server is given a plain function, which can capture nothing, so the table it answers from
// has to be reachable statically. It lives for the whole process, and entries set by one test stay
// for the next.
std::map<std::string, std::string>& replies() {
    static std::map<std::string, std::string> table;
    return table;
}

// Keys are paths with their leading slash, and each value is a whole reply as
// LoopbackServer::reply builds it, not just a body. A path without an entry gives nullopt.
std::optional<std::string> serve(const std::string& path) {
    auto found = replies().find(path);
    if (found == replies().end()) return std::nullopt;
    return found->second;
}

// Returns the first node with exactly this name, or null. The pointer leads into the dump, so it
// is good only while that json object lives unchanged. Each node must have a "name" key, because
// the const operator[] cannot add a missing one.
const json* findNode(const json& dump, const std::string& name) {
    for (auto& node : dump["nodes"])
        if (node["name"] == name) return &node;
    return nullptr;
}

// A test's runs share one data directory, so a second run() is the next start of the same
// installation. The server lives as long as the fixture and its hit counts add up over the runs.
class SuggestProgram : public ::testing::Test {
  protected:
    tr::TempDir dir{"tr-suggest-program"};
    tr::LoopbackServer server{&serve};
    int scripts = 0;

    // The program inherits this environment through popen, so a proxy set on the machine does not
    // catch its requests to the loopback server.
    SuggestProgram() { setenv("no_proxy", "127.0.0.1,localhost", 1); }

    // Runs the program to its end on a script file of its own (script0.txt, then script1.txt). The
    // code is written only once the process has ended, and stays as it was when popen fails.
    std::string run(const std::string& script, int& code) {
        fs::path file = dir / ("script" + std::to_string(scripts++) + ".txt");
        // The stream is a temporary, closed at the end of this statement, so the script is
        // complete on disk before the program starts.
        std::ofstream(file) << script;
        std::string command = std::string(TR_TAP_RACE_EXE) + " --headless --data-dir " +
                              (dir / "data").string() + " --script " + file.string() + " 2>&1";
        std::string output;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return "cannot start the program";
        char buf[4096];
        // Reads to end of file before pclose, since a program with more output than the pipe holds
        // would otherwise block and never exit.
        while (size_t n = std::fread(buf, 1, sizeof buf, pipe))
            output.append(buf, n);
        int status = ::pclose(pipe);
        // The raw status packs the exit code with other bits: on Linux an exit code of 3 arrives
        // as 768. A program ended by a signal has no exit code and gives -1.
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return output;
    }
};

TEST_F(SuggestProgram, TheFirstStartDownloadsTheNextOffersTheGameAndPlayOpensItsStorePage) {
    ASSERT_TRUE(server.running());
    ASSERT_TRUE(
        fs::exists(fs::path(TR_ASSETS_SOURCE_DIR) / "InHouseSDK/Files/config_app_local-android.json"));
    // The studio's document, as an earlier start downloaded it: a promoted game with a picture
    // on the server, offered from the second start on, every time.
    json config = json::parse(
        readAll(fs::path(TR_ASSETS_SOURCE_DIR) / "InHouseSDK/Files/config_app_local-android.json"));
    config["IsDownload"] = 1;
    config["ConfigURL"] = server.url("/config.json");
    config["Suggest"]["GlobalURL"] = server.url("/suggest.json");
    config["Suggest"]["OpenAppCount"] = 2;
    config["Suggest"]["ShowFrequency"] = 100;
    config["Suggest"]["ForceID"] = "";
    config["Suggest"]["Packages"] = json::array({json{{"GameID", "moon_golf"},
                                                      {"GameName", "Moon Golf"},
                                                      {"AppID", "com.partytap.moongolf"},
                                                      {"Type", "image"},
                                                      {"ApplyLang", 1},
                                                      {"ResUrl", server.url("/media/moon_golf.png")},
                                                      {"LocalPath", ""},
                                                      {"ResH", 540},
                                                      {"ResW", 960}}});
    // The server's copy is indented while the one put on disk below is compact. The content is the
    // same but the bytes differ, so a later byte comparison can tell whether the file was
    // replaced.
    const std::string document = config.dump(1);
    const std::string global = R"({"IsOn": 1, "Packages": []})";
    const std::string picture = readAll(fs::path(TR_ASSETS_SOURCE_DIR) / "Textures/Suggest/bubble_pairs.png");
    replies()["/config.json"] = tr::LoopbackServer::reply(200, "OK", document);
    replies()["/suggest.json"] = tr::LoopbackServer::reply(200, "OK", global);
    replies()["/media/moon_golf.png"] = tr::LoopbackServer::reply(200, "OK", picture);
    fs::create_directories(dir / "data/data/config");
    std::ofstream(dir / "data/data/config/config_app_remote-android.json") << config.dump();

    const fs::path image = dir / "data/data/image/moon_golf.png";
    const fs::path first = dir / "first.json", offered = dir / "offered.json", after = dir / "after.json";
    int code = -1;
    // The two awaited files are those the downloads leave behind, and the checks below read both,
    // so the script must not quit before they exist.
    std::string out = run("at 0.5 await " + image.string() + "\nat 0.5 await " +
                              (dir / "data/data/config/config_suggest_remote-android.json").string() +
                              "\nat 0.6 dump " + first.string() + "\nat 0.7 quit\n",
                          code);
    ASSERT_EQ(code, 0) << out;
    EXPECT_EQ(readAll(image), picture);
    EXPECT_EQ(readAll(dir / "data/data/config/config_suggest_remote-android.json"), global);
    EXPECT_EQ(server.hits("/media/moon_golf.png"), 1);
    json firstDump = json::parse(readAll(first));
    // A popup that is absent and one that is present but hidden both count as not offered.
    const json* none = findNode(firstDump, "SDK_SUGGEST_POPUP");
    EXPECT_TRUE(!none || !(*none)["visible"].get<bool>()) << "not offered before the second start";

    // The second start finds the files of the first. It dumps the popup, presses its button, then
    // dumps again, so the state before and after the press can be compared.
    out = run("at 1 dump " + offered.string() + "\nat 1.5 press SDK_SUGGEST_POPUP/Panel/ButtonPlay\n" +
                  "at 2 dump " + after.string() + "\nat 2.1 quit\n",
              code);
    ASSERT_EQ(code, 0) << out;
    EXPECT_EQ(readAll(dir / "data/data/config/config_app_remote-android.json"), document)
        << "the remote copy was refreshed from the server";
    json shown = json::parse(readAll(offered));
    const json* popup = findNode(shown, "SDK_SUGGEST_POPUP");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE((*popup)["visible"].get<bool>());
    const json* name = findNode(shown, "GameName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ((*name)["text"], "Moon Golf");
    // The count covers both runs, so 1 here means that the second start asked for nothing more.
    EXPECT_EQ(server.hits("/media/moon_golf.png"), 1) << "media on disk is not fetched again";

    json afterDump = json::parse(readAll(after));
    popup = findNode(afterDump, "SDK_SUGGEST_POPUP");
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE((*popup)["visible"].get<bool>());
    // Comparing the whole file, newline included, also shows that exactly one address was opened,
    // built with the AppID from the document.
    EXPECT_EQ(readAll(dir / "data/opened-urls.txt"),
              "https://apps.store.example/store/apps/details?id=com.partytap.moongolf\n");
    // Read after the program has exited. The key ends in the GameID, and the default of 0 makes a
    // missing entry fail the check.
    auto prefs = tr::openSqlitePrefs(dir / "data");
    EXPECT_EQ(prefs->getInt("PLAY_PREF_SUGGEST_moon_golf", 0), 1);
}

// The desktop program reaches its video decoder through a module it loads when a clip first
// plays: a promoted game with a shipped clip, offered at the first start, shows it playing.
TEST_F(SuggestProgram, AShippedClipPlaysThroughTheVideoModule) {
    json config = json::parse(
        readAll(fs::path(TR_ASSETS_SOURCE_DIR) / "InHouseSDK/Files/config_app_local-android.json"));
    config["IsDownload"] = 0;
    // With 0 the offer may come at the first start, where the test above sets 2 and sees nothing
    // until the second.
    config["Suggest"]["OpenAppCount"] = 0;
    config["Suggest"]["ShowFrequency"] = 100;
    config["Suggest"]["ForceID"] = "star_hop";
    fs::create_directories(dir / "data/data/config");
    std::ofstream(dir / "data/data/config/config_app_remote-android.json") << config.dump();

    const fs::path shown = dir / "shown.json";
    int code = -1;
    std::string out = run("at 0.5 dump " + shown.string() + "\nat 0.6 quit\n", code);
    ASSERT_EQ(code, 0) << out;
    // The output holds stderr as well as stdout, so a message with this text fails the test even
    // when the exit code is 0.
    EXPECT_EQ(out.find("module:"), std::string::npos) << out;
    json dump = json::parse(readAll(shown));
    const json* popup = findNode(dump, "SDK_SUGGEST_POPUP");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE((*popup)["visible"].get<bool>());
    const json* video = findNode(dump, "Video");
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE((*video)["active"].get<bool>()) << "the clip opened and plays";
}

}  // namespace
