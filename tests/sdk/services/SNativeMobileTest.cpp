// The native services as the framework's popups use them: every link they open (and how hostile
// configuration values are escaped), the share sheet they fill, screenshots, other installed games
// and the connectivity probe, on a headless engine that records opened links.

#include "platform/DesktopEngine.h"
#include "sdk/services/SNativeMobile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/net/FakeHttp.h"
#include "platform/render/SdlRenderer.h"
#include "platform/services/Clipboard.h"
#include "platform/services/DesktopUrlOpener.h"
#include "platform/services/InstalledApps.h"
#include "platform/services/NativeServices.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "sdk/core/LogCapture.h"
#include "sdk/core/SDataManager.h"
#include "sdk/core/model/SDataModel.h"

namespace InHouseSDK {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Binary mode keeps the bytes unchanged for the PNG comparisons. A file that cannot be opened
// reads as an empty string.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class NativeWorld : public ::testing::Test {
  protected:
    tr::DesktopEngine engine;
    tr::UiSystem ui{engine};
    SDataModel model;
    // The scene owns the component. Members are initialised in the order declared, so the engine
    // must stay above this line and above the data folder below.
    SNativeMobile& native = engine.scene().create("SManager").addComponent<SNativeMobile>();
    fs::path data = engine.paths().dataDir();

    void SetUp() override {
        // 1 selects the English texts. The tests below use 0 for the Vietnamese ones, and 2 as
        // another value that is not English.
        model.App.ApplyLang = 1;
        model.Social.TitleShareEN = "Tap Race";
        model.Social.TitleShareVN = "Đua chạm";
        model.Social.ContentShareEN = "Come and tap!";
        model.Social.ContentShareVN = "Cùng chạm nào!";
        model.Social.FanpageUrl = "https://fans.taprace.example/page";
        model.Developer.AppID = "com.studio.taprace";
        model.Developer.DeveloperID = "Studio Games";
        // The component keeps using this model, so tests change its fields afterwards and see the
        // effect without a second Init.
        native.Init(&model);
    }
    // The links opened so far, one a line, and forgets them.
    Lines opened() {
        // If no link was opened the file may not exist. Reading it then gives an empty list, which
        // is what the refused links are compared with.
        fs::path file = data / tr::NativeServices::kOpenedUrlsName;
        Lines out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        // Removing the record makes each call report only the links opened since the last one,
        // which lets table tests check one case at a time.
        fs::remove(file);
        return out;
    }
    void steps(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.step();
    }
    // Looked up on each call through the current services, so the fixture holds no pointer of its
    // own to the sheet.
    tr::ShareSheet& sheet() { return tr::NativeServices::current()->shareSheet(); }
};

TEST_F(NativeWorld, EveryLinkIsBuiltFromTheConfigurationAndEscaped) {
    struct Case {
        const char* what;
        std::string appId, developerId;
        std::function<void(SNativeMobile&)> call;
        Lines want;
    };
    // Rating and feedback lead to the same store page, so the first two cases expect the same
    // link.
    auto rate = [](SNativeMobile& n) { n.GotoRateAppByUrl(); };
    auto feedback = [](SNativeMobile& n) { n.GotoUrlFeedback(); };
    auto store = [](SNativeMobile& n) { n.GoToMyStore(); };
    // Each value must stay one query value whatever it contains. In "com.a&referrer=evil" the &
    // becomes %26 and the = becomes %3D, so no second parameter appears. A line break becomes %0A,
    // which also keeps the link on one line of the record. The đ is two bytes in UTF-8, C4 and 91,
    // and each is escaped separately.
    const std::vector<Case> cases = {
        {"rate", "com.studio.taprace", "", rate, {"market://details?id=com.studio.taprace"}},
        {"feedback", "com.studio.taprace", "", feedback, {"market://details?id=com.studio.taprace"}},
        {"store", "", "Studio Games", store, {"https://apps.store.example/store/apps/dev?id=Studio%20Games"}},
        {"rate, extra parameter",
         "com.a&referrer=evil",
         "",
         rate,
         {"market://details?id=com.a%26referrer%3Devil"}},
        {"rate, other scheme",
         "x#\njavascript:alert(1)",
         "",
         rate,
         {"market://details?id=x%23%0Ajavascript%3Aalert%281%29"}},
        {"store, path and query",
         "",
         "../x?id=1 2",
         store,
         {"https://apps.store.example/store/apps/dev?id=..%2Fx%3Fid%3D1%202"}},
        {"store, shell and quotes",
         "",
         "$(id)\"'`",
         store,
         {"https://apps.store.example/store/apps/dev?id=%24%28id%29%22%27%60"}},
        {"rate, non-ASCII", "vn.đua", "", rate, {"market://details?id=vn.%C4%91ua"}},
    };
    for (const Case& c : cases) {
        // Both ids are set for every case, so a value from the case before cannot linger in the
        // one not under test.
        model.Developer.AppID = c.appId;
        model.Developer.DeveloperID = c.developerId;
        c.call(native);
        EXPECT_EQ(opened(), c.want) << c.what;
    }
    // These two only return the link and open nothing. They escape the id the same way, though the
    // id comes from the argument and not from the model.
    EXPECT_EQ(native.GetAppUrl("com.a?b=c"),
              "https://apps.store.example/store/apps/details?id=com.a%3Fb%3Dc");
    EXPECT_EQ(native.GetRateAppUrl("com.a b"), "market://details?id=com.a%20b");
}

TEST_F(NativeWorld, TheFanPageOpensOnlyAsAWebLink) {
    struct Case {
        const char* page;
        Lines want;
    };
    // Here the value is a whole link, so its own ?, & and = stay and an existing %20 is not
    // escaped again. Outer blanks are cut, inner ones become %20, and the % in "100%", with no hex
    // digits after it, becomes %25. The link must begin with http or https and name a host: a web
    // address later in the text, as in the javascript case, does not count.
    const Case cases[] = {
        {"https://fans.taprace.example/page?tab=1&x=%20", {"https://fans.taprace.example/page?tab=1&x=%20"}},
        {"  http://fans.taprace.example/a b\n", {"http://fans.taprace.example/a%20b"}},
        {"https://fans.taprace.example/\"--new-window\n<x>",
         {"https://fans.taprace.example/%22--new-window%0A%3Cx%3E"}},
        {"https://fans.taprace.example/100%", {"https://fans.taprace.example/100%25"}},
        {"javascript:alert(1)", {}},
        {"file:///etc/passwd", {}},
        {"market://details?id=evil", {}},
        {"javascript:https://fans.taprace.example/", {}},
        {"https:///no-host", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the error count below belongs to that case alone.
        LogCapture log;
        model.Social.FanpageUrl = c.page;
        native.GotoFanpage();
        EXPECT_EQ(opened(), c.want) << c.page;
        // A refused page leaves exactly one error line, the empty one included, and an opened page
        // leaves none.
        EXPECT_EQ(log.errors("GotoFanpage"), c.want.empty() ? 1 : 0) << c.page;
    }
}

TEST_F(NativeWorld, TheFeedbackMailHasItsFieldsEscaped) {
    // The arguments are subject, body and address, in that order, while the link puts the address
    // first.
    native.SendEmail("Tap Race: feedback", "Hi & bye?\nLine 2 = ok", "support@taprace.example");
    // In the address the @ is kept, but ?, = and & are escaped, so the extra cc and bcc stay part
    // of the address and do not become mail fields.
    native.SendEmail("t", "b", "a@b.example?cc=evil@x.example&bcc=y");
    EXPECT_EQ(opened(), (Lines{"mailto:support@taprace.example?subject=Tap%20Race%3A%20feedback&body=Hi%20%"
                               "26%20bye%3F%0ALine%202%20%3D%20ok",
                               "mailto:a@b.example%3Fcc%3Devil@x.example%26bcc%3Dy?subject=t&body=b"}));
}

TEST_F(NativeWorld, TheRatedFlagIsSetEvenWhenTheLinkCannotBeOpened) {
    tr::DesktopUrlOpener::Options broken;
    // With headless off, the opener really tries to run its command. No program has this name, so
    // opening the link has to fail.
    broken.headless = false;
    broken.command = {"no-such-store-app-xyz"};
    tr::NativeServices::current()->setUrlOpener(std::make_unique<tr::DesktopUrlOpener>(broken));
    LogCapture log;
    // The flag lives in a shared instance, so the test first makes sure that it starts unset.
    // Otherwise the check after the call would prove nothing.
    ASSERT_FALSE(SDataManager::Instance()->IsDoneRatedApp());
    native.GotoRateAppByUrl();
    EXPECT_TRUE(SDataManager::Instance()->IsDoneRatedApp());
    // The failure is still reported once, so setting the flag does not hide it.
    EXPECT_EQ(log.errors("no-such-store-app-xyz"), 1);
}

TEST_F(NativeWorld, LanguageAndLayoutDefaultToEnglishAndPortraitWithoutAConfiguration) {
    native.Init(nullptr);
    // The component hands its model on to the data manager, and a null one clears what was there.
    EXPECT_EQ(SDataManager::Instance()->Data(), nullptr);
    EXPECT_TRUE(native.IsEN());
    EXPECT_TRUE(native.IsVertical());
    // With a model present its values decide: language 2 is not English, and the layout is no
    // longer taken as portrait.
    native.Init(&model);
    model.App.ApplyLang = 2;
    EXPECT_FALSE(native.IsEN());
    EXPECT_FALSE(native.IsVertical());
}

TEST_F(NativeWorld, SharedTextsFollowTheLanguageAndFillTheSheet) {
    struct Case {
        const char* what;
        int lang;
        std::function<void(SNativeMobile&)> call;
        std::string title, subject, text;
        size_t files;
    };
    // The two content cases differ only in language, 1 against 0, and must pick both title and
    // text to match. The url case sends the store page of the configured AppID. In the last one a
    // path made only of blanks counts as no file, and the subject stays empty instead of "Share".
    const std::vector<Case> cases = {
        {"content EN", 1, [](SNativeMobile& n) { n.ShareWithContent(); }, "Tap Race", "Share",
         "Come and tap!", 0},
        {"content VN", 0, [](SNativeMobile& n) { n.ShareWithContent(); }, "Đua chạm", "Share",
         "Cùng chạm nào!", 0},
        {"url", 1, [](SNativeMobile& n) { n.ShareWithUrl(); }, "Tap Race", "Share",
         "https://apps.store.example/store/apps/details?id=com.studio.taprace", 0},
        {"android, blank file", 1, [](SNativeMobile& n) { n.ShareAndroid("   ", "T", "B"); }, "T", "", "B",
         0},
    };
    for (const Case& c : cases) {
        model.App.ApplyLang = c.lang;
        c.call(native);
        const tr::ShareRequest* r = sheet().current();
        // An ASSERT, since the lines below read through this pointer.
        ASSERT_NE(r, nullptr) << c.what;
        EXPECT_EQ(r->title, c.title) << c.what;
        EXPECT_EQ(r->subject, c.subject) << c.what;
        EXPECT_EQ(r->text, c.text) << c.what;
        EXPECT_EQ(r->files.size(), c.files) << c.what;
        // Closes the sheet, so the request read in the next case must come from that case's own
        // call.
        sheet().cancel();
    }
}

TEST_F(NativeWorld, ATextureIsSharedAsAPngAndAnAbsentOneIsIgnored) {
    native.ShareWithTexture(nullptr, 2, 2);
    // A 2 by 2 picture needs 2 * 2 * 4 = 16 bytes. With 3, the size check has to turn it away.
    std::vector<std::uint8_t> wrongSize(3, 0);
    native.ShareWithTexture(&wrongSize, 2, 2);
    native.ShareWithSprite("Sprites/NoSuchPicture");
    // One check is enough for all three calls above, because any of them getting through would
    // have left the sheet open.
    EXPECT_FALSE(sheet().isOpen());

    std::vector<std::uint8_t> pixels(2 * 2 * 4, 255);
    native.ShareWithTexture(&pixels, 2, 2);
    ASSERT_TRUE(sheet().isOpen());
    fs::path file = engine.paths().cacheDir() / SNativeMobile::NAME_SHARE_TMP_PNG;
    // The sheet is given the path of a temporary file in the cache folder, not the pixels
    // themselves.
    EXPECT_EQ(sheet().current()->files, Lines{file.string()});
    // The first eight bytes of a PNG are its fixed signature, so this tells an encoded picture
    // from raw pixels.
    EXPECT_EQ(readAll(file).substr(0, 8), "\x89PNG\r\n\x1a\n");

    // "save image" from the sheet keeps a copy under DATA/shared.
    engine.scene().findByName(tr::ShareSheet::kSaveName)->getComponent<tr::Button>()->press();
    // Compared byte for byte, so the saved copy must be the shared file itself and not a new
    // encoding.
    EXPECT_EQ(readAll(data / "shared" / SNativeMobile::NAME_SHARE_TMP_PNG), readAll(file));
}

TEST_F(NativeWorld, TwoScreenshotsInOneFrameWriteOneFileAndCallOnlyTheSecond) {
    // A screenshot needs a renderer to read from, and the UI has to be given the same one as the
    // engine.
    engine.setRenderer(tr::createHeadlessRenderer(54, 96));
    ASSERT_NE(engine.renderer(), nullptr);
    ui.setRenderer(engine.renderer());
    Lines calls;
    native.OnTakeScreenshot([&](const std::string& p) { calls.push_back("first " + p); });
    // The second request in the same frame replaces the first one's callback, which is then never
    // called.
    native.OnTakeScreenshot([&](const std::string& p) { calls.push_back("second " + p); });
    // The picture is taken during a step, not inside the call, so no callback may have run yet.
    EXPECT_TRUE(calls.empty());
    steps(1);
    fs::path file = engine.paths().cacheDir() / SNativeMobile::NAME_SCREEN_SHOT_PNG;
    EXPECT_EQ(calls, Lines{"second " + file.string()});
    EXPECT_EQ(readAll(file).substr(0, 8), "\x89PNG\r\n\x1a\n");
    steps(2);
    // Two more frames bring no further call, so a request is used up once it has been served.
    EXPECT_EQ(calls.size(), 1u);

    // Sharing also waits for the picture: the sheet opens only after the next step, with the same
    // file and the model's English text.
    native.ShareWithScreenshot();
    steps(1);
    ASSERT_TRUE(sheet().isOpen());
    EXPECT_EQ(sheet().current()->files, Lines{file.string()});
    EXPECT_EQ(sheet().current()->text, "Come and tap!");
}

TEST_F(NativeWorld, AScreenshotWithoutARendererFailsWithALogLine) {
    LogCapture log;
    bool called = false;
    // No renderer was set in this test, so the request fails during the step. The caller is not
    // told through the callback, and one error line is the only sign.
    native.OnTakeScreenshot([&](const std::string&) { called = true; });
    steps(1);
    EXPECT_FALSE(called);
    EXPECT_EQ(log.errors("renderer"), 1);
}

TEST_F(NativeWorld, InstalledGamesComeFromTheLocalList) {
    // With no list written yet, every game counts as not installed.
    EXPECT_FALSE(native.CheckAppInstallation("com.studio.other"));
    // The stream is a temporary that closes at the end of this statement, so the whole list is on
    // disk before the next check. That check must read the file anew, since the one above found
    // nothing.
    std::ofstream(data / tr::InstalledApps::kFileName)
        << R"({"apps": [{"id": "com.studio.other", "command": ["other-game"]}]})";
    EXPECT_TRUE(native.CheckAppInstallation("com.studio.other"));
    EXPECT_FALSE(native.CheckAppInstallation("com.studio.missing"));
    native.OpenAnotherApp("com.studio.missing");
    native.OpenAnotherApp("com.studio.other");
    // The missing game leaves no entry, so the record holds just the one that was found.
    EXPECT_EQ(readAll(data / tr::InstalledApps::kLaunchRecordName), "com.studio.other\n");
}

// An HTTP client whose requests never come back.
class SilentHttp final : public tr::Http {
  public:
    void get(const std::string& url, double timeout, Done done) override {
        requests.push_back({url, timeout});
        // Kept without being called, so a test can still deliver an answer by hand long after the
        // request.
        pending.push_back(std::move(done));
    }
    std::vector<std::pair<std::string, double>> requests;
    std::vector<Done> pending;
};

TEST_F(NativeWorld, TheProbeAnswersOnALaterFrame) {
    // The cast is unchecked and relies on this headless engine using the fake client. Tests that
    // install SilentHttp must not do this.
    auto& http = static_cast<tr::FakeHttp&>(engine.http());
    std::vector<bool> answers;
    http.setResponse(SNativeMobile::kProbeUrl, 200, "ok");
    native.OnCheckInternetConnection([&](bool on) { answers.push_back(on); }, 30);
    // Even with a reply ready, the callback waits for a step, so callers can rely on it not
    // running inside their own call.
    EXPECT_TRUE(answers.empty());
    steps(1);
    // Changed only after the first probe has been answered. A reply with status 503 counts as
    // offline, so reaching the server is not enough.
    http.setResponse(SNativeMobile::kProbeUrl, 503, "busy");
    native.OnCheckInternetConnection([&](bool on) { answers.push_back(on); }, 30);
    native.OnCheckInternetConnection(nullptr, 30);  // no callback: nothing to call
    steps(1);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    // The argument was 30, yet the request carries a limit of 3 seconds.
    EXPECT_EQ(http.requests().front().timeoutSeconds, 3.0);
}

TEST_F(NativeWorld, WithoutAnAnswerTheProbeSaysOfflineAfterThreeSecondsWhateverTheArgument) {
    auto silent = std::make_unique<SilentHttp>();
    // Taken before the client moves into the engine, which owns it from the next line on.
    SilentHttp& http = *silent;
    engine.setHttp(std::move(silent));
    std::vector<bool> answers;
    native.OnCheckInternetConnection([&](bool on) { answers.push_back(on); }, 60);
    ASSERT_EQ(http.requests.size(), 1u);
    EXPECT_EQ(http.requests[0].second, 3.0);
    // The three seconds must run out between frame 170 and frame 190. At 60 frames a second they
    // end at frame 180, which leaves ten frames on either side.
    steps(170);
    EXPECT_TRUE(answers.empty());
    steps(20);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(NativeWorld, AScreenshotNeverCancelsAPendingProbe) {
    auto silent = std::make_unique<SilentHttp>();
    SilentHttp& http = *silent;
    engine.setHttp(std::move(silent));
    engine.setRenderer(tr::createHeadlessRenderer(54, 96));
    ui.setRenderer(engine.renderer());
    std::vector<bool> answers;
    // Started before the screenshots, so its time-out is already pending when they are requested.
    native.OnCheckInternetConnection([&](bool on) { answers.push_back(on); }, 3);
    int shots = 0;
    native.OnTakeScreenshot([&](const std::string&) { ++shots; });
    // A step between the two requests serves each one separately, so both callbacks run, unlike
    // two requests in the same frame.
    steps(1);
    native.OnTakeScreenshot([&](const std::string&) { ++shots; });
    steps(1);
    EXPECT_EQ(shots, 2);
    // The probe's own time-out still runs: cancelling the component's actions would have lost it.
    steps(190);
    EXPECT_EQ(answers, std::vector<bool>{false});
    // A good reply that comes after the time-out must not call the callback again, so the answer
    // stays a single false.
    http.pending[0](tr::HttpResponse{true, 200, "", ""});
    EXPECT_EQ(answers, std::vector<bool>{false});
}

}  // namespace
}  // namespace InHouseSDK
