// The desktop stand-ins for the phone's own services: which links the opener lets through and
// where they go, the share sheet's buttons, screen capture, the installed-games list and the
// connectivity probe's answers.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/DesktopEngine.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/net/FakeHttp.h"
#include "platform/render/SdlRenderer.h"
#include "platform/services/Clipboard.h"
#include "platform/services/ConnectivityProbe.h"
#include "platform/services/DesktopUrlOpener.h"
#include "platform/services/InstalledApps.h"
#include "platform/services/NativeServices.h"
#include "platform/services/ScreenCapture.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace tr {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty, which the polling loop in the opener test relies on
// while its output does not exist yet.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Collects the error lines logged during its life. Logging is switched on for that time, or
// nothing would reach the sink, and the earlier setting comes back at the end. The sink holds
// `this`, so the object must stay where it was made.
struct LogLines {
    std::vector<std::string> errors;
    // Read by the member initialiser, before the constructor body switches logging on.
    bool was = Log::enabled();
    int id;
    LogLines() {
        Log::setEnabled(true);
        id = Log::addSink([this](LogLevel level, const std::string& text) {
            if (level == LogLevel::Error) errors.push_back(text);
        });
    }
    ~LogLines() {
        Log::removeSink(id);
        Log::setEnabled(was);
    }
};

TEST(UrlOpenerScheme, OnlyWebMailAndStoreLinksPass) {
    struct Case {
        const char* url;
        const char* scheme;
    };
    // The answer is the scheme in lower case, or an empty string for a refused link. Only the
    // listed schemes pass, so a bare path, a leading option or an empty scheme before the colon
    // all fail.
    const Case cases[] = {
        {"http://a.example/", "http"},
        {"HTTPS://a.example/x?y=1", "https"},
        {"mailto:a@b.example?subject=Hi", "mailto"},
        {"market://details?id=com.a", "market"},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"intent://x#Intent;end", ""},
        {"ftp://a.example/", ""},
        {"https://a.example/ --new-window", ""},  // white space would split or pad the argument
        {"https://a.example/\nfile:///x", ""},
        {"/usr/bin/xterm", ""},
        {"-e https://a.example/", ""},
        {"", ""},
        {":https://a", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UrlOpener::allowedScheme(c.url), c.scheme) << c.url;
}

// `data` and `record` are worked out from the engine, so it has to stay the first member.
class OpenerTest : public ::testing::Test {
  protected:
    DesktopEngine engine;
    fs::path data = engine.paths().dataDir();
    fs::path record = data / NativeServices::kOpenedUrlsName;
};

TEST_F(OpenerTest, HeadlessLinksAreRecordedOneALineAndRefusedOnesAreLogged) {
    LogLines log;
    UrlOpener& opener = NativeServices::current()->urlOpener();
    EXPECT_TRUE(opener.open("https://a.example/page"));
    EXPECT_FALSE(opener.open("javascript:alert(1)"));
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_TRUE(opener.open("market://details?id=com.a"));
    // Accepted links appear in the order they were opened, and the two refused ones leave no line.
    EXPECT_EQ(readAll(record), "https://a.example/page\nmarket://details?id=com.a\n");
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_NE(log.errors[0].find("javascript:alert(1)"), std::string::npos);
}

TEST_F(OpenerTest, InAWindowTheLinkIsOneArgumentThatNoShellReads) {
    // A stand-in for the system's opener that writes its last argument to a file.
    fs::path out = data / "argument.txt";
    fs::path pwned = data / "pwned";
    DesktopUrlOpener::Options options;
    options.headless = false;
    // With sh -c, the word after the script becomes $0, so "opener" fills that place and the link
    // added at the end arrives as $1. The quotes around $1 keep it in one piece.
    options.command = {"/bin/sh", "-c", "printf '%s' \"$1\" > '" + out.string() + "'", "opener"};
    DesktopUrlOpener opener(options);
    // Full of characters a shell would act on, yet without white space, so the scheme check lets
    // it through. A shell reading it would expand the $( ) and the backquotes, and the text
    // written out would no longer equal `url`.
    const std::string url = "https://a.example/?q=$(touch%20" + pwned.string() + ")&x=`id`;|";
    ASSERT_TRUE(opener.open(url));
    // The program runs on its own, so the test waits for its output, for at most 200 x 10 ms = 2
    // s. It waits for the full length because the file exists, still empty, before printf has
    // written to it.
    for (int i = 0; i < 200 && readAll(out).size() < url.size(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(readAll(out), url);
    EXPECT_FALSE(fs::exists(pwned));
    // Outside headless mode the link goes to the program and is not recorded as well.
    EXPECT_FALSE(fs::exists(record));
}

TEST_F(OpenerTest, AMissingOpenerProgramIsAFailureNotACrash) {
    LogLines log;
    DesktopUrlOpener::Options options;
    options.headless = false;
    options.command = {"no-such-opener-program-xyz"};
    DesktopUrlOpener opener(options);
    // The failure to start the program is known by the time open() returns: it gives false and
    // logs one error naming the program.
    EXPECT_FALSE(opener.open("https://a.example/"));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("no-such-opener-program-xyz"), std::string::npos);
}

// The members depend on one another in order: the UI needs the engine, and the services are the
// current ones once the engine exists.
class ShareSheetTest : public ::testing::Test {
  protected:
    DesktopEngine engine;
    UiSystem ui{engine};
    NativeServices& services = *NativeServices::current();
    ShareSheet& sheet = services.shareSheet();
    fs::path picture = engine.paths().cacheDir() / "sharetmp.png";

    // Not a real picture. Saving has to copy the bytes unchanged, which is all these tests
    // compare.
    void SetUp() override { std::ofstream(picture, std::ios::binary) << "PNG-BYTES"; }
    GameObject* node(const char* name) { return engine.scene().findByName(name); }
    // Presses the button directly, without pointer input, and then steps once so that objects
    // marked for removal are gone. An ASSERT that fails here leaves only this helper; the calling
    // test goes on.
    void press(const char* name) {
        GameObject* n = node(name);
        ASSERT_NE(n, nullptr) << name;
        ASSERT_TRUE(n->activeInHierarchy()) << name;
        n->getComponent<Button>()->press();
        engine.step();
    }
};

TEST_F(ShareSheetTest, TheSheetIsATopCanvasShowingTheTextAndItsButtons) {
    GameObject& game = engine.scene().create("Game");
    // A high sort order for the game's own canvas, which the sheet still has to come after in the
    // draw order.
    game.addComponent<Canvas>().setSortOrder(100);
    sheet.share({"Tap Race", "Share", "Beat my score!", {picture.string()}});
    engine.step();
    ASSERT_TRUE(sheet.isOpen());
    std::vector<Canvas*> order = Canvas::drawOrder(engine.scene());
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(&order.back()->gameObject(), sheet.overlay());
    EXPECT_EQ(node(ShareSheet::kTextName)->getComponent<Text>()->text(), "Beat my score!");
    for (const char* name : {ShareSheet::kCopyName, ShareSheet::kSaveName, ShareSheet::kCancelName})
        EXPECT_NE(node(name), nullptr) << name;

    // Without a picture there is nothing to save.
    sheet.share({"Tap Race", "", "Only words", {}});
    engine.step();
    EXPECT_EQ(node(ShareSheet::kSaveName), nullptr);
    int visibleSheets = 0;
    for (GameObject* root : engine.scene().roots())
        visibleSheets += root->name() == ShareSheet::kRootName && root->activeInHierarchy();
    EXPECT_EQ(visibleSheets, 1);
}

TEST_F(ShareSheetTest, EachButtonDoesItsJobAndClosesTheSheet) {
    fs::path shared = engine.paths().dataDir() / NativeServices::kSharedFolder;

    sheet.share({"T", "S", "copy me", {picture.string()}});
    press(ShareSheet::kCopyName);
    EXPECT_EQ(services.clipboard().text(), "copy me");
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_EQ(node(ShareSheet::kRootName), nullptr);

    // Saving twice keeps both copies.
    for (int i = 0; i < 2; ++i) {
        // The second save finds sharetmp.png taken and writes sharetmp-1.png instead of
        // overwriting it.
        sheet.share({"T", "S", "saved", {picture.string()}});
        press(ShareSheet::kSaveName);
        EXPECT_FALSE(sheet.isOpen());
    }
    EXPECT_EQ(readAll(shared / "sharetmp.png"), "PNG-BYTES");
    EXPECT_EQ(readAll(shared / "sharetmp-1.png"), "PNG-BYTES");

    // A known text to start from, so that a cancel which copied anyway would be noticed.
    services.clipboard().setText("before");
    sheet.share({"T", "S", "not copied", {picture.string()}});
    press(ShareSheet::kCancelName);
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_EQ(node(ShareSheet::kRootName), nullptr);
    EXPECT_EQ(services.clipboard().text(), "before");
}

TEST_F(ShareSheetTest, AFileThatVanishedIsLoggedAndNothingIsSaved) {
    LogLines log;
    sheet.share({"T", "S", "x", {(engine.paths().cacheDir() / "gone.png").string()}});
    // Called directly instead of through the button, because its result matters here: an empty
    // path means that nothing was saved. The sheet closes in spite of the failure.
    EXPECT_TRUE(sheet.saveImage().empty());
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_FALSE(sheet.isOpen());
}

TEST_F(ShareSheetTest, ASaveThatCannotBeWrittenIsLoggedAndLeavesNoFile) {
    // A file where the shared folder should be: no copy can go in.
    fs::path shared = engine.paths().dataDir() / NativeServices::kSharedFolder;
    std::ofstream(shared) << "not a folder";
    LogLines log;
    sheet.share({"T", "S", "x", {picture.string()}});
    EXPECT_TRUE(sheet.saveImage().empty());
    EXPECT_FALSE(log.errors.empty());
    EXPECT_FALSE(sheet.isOpen());
    // The file standing in the way is neither replaced nor changed.
    EXPECT_EQ(readAll(shared), "not a folder");
}

TEST(ScreenCaptureTest, DrawingOnDemandTheCaptureDrawsTheFrameItReads) {
    Engine engine;
    engine.setRenderer(createHeadlessRenderer(64, 32));
    UiSystem ui(engine, engine.renderer());
    // With drawing on demand a step updates the scene but draws nothing, so the pixel is not yet
    // green after two steps. The capture has to ask for the drawing itself, or it would save a
    // stale frame.
    ui.setDrawOnDemand(true);
    GameObject& canvas = engine.scene().create("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& fill = engine.scene().create("Fill", &canvas);
    fill.rect().stretchToParent();
    fill.addComponent<Image>().setColor({0, 1, 0, 1});
    engine.step();
    engine.step();
    EXPECT_NE(engine.renderer()->pixelAt(10, 10), (Color{0, 1, 0, 1})) << "nothing was drawn yet";
    std::string error;
    ASSERT_TRUE(ScreenCapture::toCache("screenshot.png", error)) << error;
    EXPECT_EQ(engine.renderer()->pixelAt(10, 10), (Color{0, 1, 0, 1}));
}

// No renderer is set on this engine, and the message has to name what is lacking.
TEST(ScreenCaptureTest, WithoutARendererItFailsClearly) {
    DesktopEngine engine;
    std::string error;
    EXPECT_FALSE(ScreenCapture::toCache("screenshot.png", error));
    EXPECT_NE(error.find("renderer"), std::string::npos);
}

TEST(ScreenCaptureTest, TheFrameIsWrittenAsPngInTheCacheFolder) {
    DesktopEngine engine;
    engine.setRenderer(createHeadlessRenderer(64, 32));
    ASSERT_NE(engine.renderer(), nullptr);
    UiSystem ui(engine, engine.renderer());
    engine.step();
    std::string error;
    auto path = ScreenCapture::toCache("screenshot.png", error);
    ASSERT_TRUE(path) << error;
    EXPECT_EQ(*path, engine.paths().cacheDir() / "screenshot.png");
    // The eight bytes that open every PNG file.
    EXPECT_EQ(readAll(*path).substr(0, 8), "\x89PNG\r\n\x1a\n");
    // A name that would lead out of the cache folder is refused.
    EXPECT_FALSE(ScreenCapture::toCache("../escape.png", error));
}

TEST(InstalledAppsTest, TheListAnswersWhatIsInstalledAndBrokenListsNameNothing) {
    DesktopEngine engine;
    fs::path data = engine.paths().dataDir();
    // Made once, before any list exists. Its answers still follow the file from case to case, so
    // the list is read again at each question.
    InstalledApps apps(data, true);
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file
        bool a, b;
        int errors;
    };
    // An app counts as installed only if its entry has a usable command: com.b is listed without
    // one, and the 3 in ["x", 3] spoils the whole command. Neither is logged as an error; only a
    // file of the wrong form is.
    const Case cases[] = {
        {"no file", nullptr, false, false, 0},
        {"empty list", R"({"apps": []})", false, false, 0},
        {"listed", R"({"apps": [{"id": "com.a", "command": ["game-a"]}, {"id": "com.b"}]})", true, false, 0},
        {"bad command", R"({"apps": [{"id": "com.a", "command": ["x", 3]}]})", false, false, 0},
        {"not json", R"({"apps": [)", false, false, 1},
        {"wrong shape", R"(["com.a"])", false, false, 1},
    };
    for (const Case& c : cases) {
        fs::remove(data / InstalledApps::kFileName);
        if (c.file) std::ofstream(data / InstalledApps::kFileName) << c.file;
        LogLines log;
        EXPECT_EQ(apps.isInstalled("com.a"), c.a) << c.name;
        EXPECT_EQ(apps.isInstalled("com.b"), c.b) << c.name;
        // Twice the number in the table, because each of the two questions above reads the file
        // and logs its own error.
        EXPECT_EQ(int(log.errors.size()), c.errors * 2) << c.name;
    }
    std::ofstream(data / InstalledApps::kFileName) << R"({"apps": [{"id": "com.a", "command": ["game-a"]}]})";
    EXPECT_TRUE(apps.launch("com.a"));
    // An app that is not on the list cannot be started and leaves no line in the launch record.
    EXPECT_FALSE(apps.launch("com.b"));
    EXPECT_EQ(readAll(data / InstalledApps::kLaunchRecordName), "com.a\n");
}

// An HTTP client whose requests never come back.
class SilentHttp final : public Http {
  public:
    // Keeps the callback instead of calling it, so a test can deliver the answer by hand at a
    // moment of its choosing, even after the time-out.
    void get(const std::string&, double timeout, Done done) override {
        timeouts.push_back(timeout);
        pending.push_back(std::move(done));
    }
    std::vector<double> timeouts;
    std::vector<Done> pending;
};

class ProbeTest : public ::testing::Test {
  protected:
    DesktopEngine engine;
    GameObject& owner = engine.scene().create("Owner");
    // Any component would do: the probe needs one as its owner, and its life bounds the probe's.
    Component& component = owner.addComponent<Canvas>();
    std::vector<bool> answers;
    void start() {
        ConnectivityProbe::start(component, [this](bool online) { answers.push_back(online); });
    }
    void steps(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.step();
    }
};

TEST_F(ProbeTest, AnAnswerOrAnErrorComesOnALaterFrameOnce) {
    // The cast relies on the desktop engine starting out with the fake client.
    auto& http = static_cast<FakeHttp&>(engine.http());
    http.setResponse(ConnectivityProbe::kDefaultUrl, 204, "");
    start();
    EXPECT_TRUE(answers.empty());  // never inside the call
    steps(1);
    EXPECT_EQ(answers, std::vector<bool>{true});
    // A failed request, with no status code, has to be reported as offline.
    http.setResponse(ConnectivityProbe::kDefaultUrl, HttpResponse{false, 0, "", "could not resolve host"});
    start();
    // 250 frames at 60 a second are over 4 s, well past the 3 s limit, so a time-out still armed
    // after the answer would add a third entry.
    steps(250);  // the time-out passing later changes nothing
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(http.requests().back().timeoutSeconds, ConnectivityProbe::kTimeoutSeconds);
}

TEST_F(ProbeTest, NoAnswerMeansOfflineAfterTheTimeOutAndALateAnswerIsIgnored) {
    auto silent = std::make_unique<SilentHttp>();
    // Taken before the move. The engine then owns the client, and the reference stays good as long
    // as the engine keeps it.
    SilentHttp& http = *silent;
    engine.setHttp(std::move(silent));
    start();
    // 170 frames are about 2.83 s; the 20 that follow bring it to about 3.17 s, just past the
    // limit.
    steps(170);  // under 3 s: still waiting, and the frames kept coming
    EXPECT_TRUE(answers.empty());
    steps(20);
    EXPECT_EQ(answers, std::vector<bool>{false});
    ASSERT_EQ(http.pending.size(), 1u);
    // A success that comes after the time-out has already answered: it must neither add an entry
    // nor change the first.
    http.pending[0](HttpResponse{true, 200, "", ""});
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(ProbeTest, NothingIsCalledOnceTheOwnerIsGone) {
    auto silent = std::make_unique<SilentHttp>();
    SilentHttp& http = *silent;
    engine.setHttp(std::move(silent));
    start();
    // Both ways to an answer are tried after this: 200 frames run past the time-out, and then the
    // response itself arrives. The callback must cope with an owner that no longer exists.
    owner.destroy();
    steps(200);
    http.pending[0](HttpResponse{true, 200, "", ""});
    EXPECT_TRUE(answers.empty());
}

}  // namespace
}  // namespace tr
