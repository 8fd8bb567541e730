// The framework manager over app starts on one device: what its initialisation builds and in which
// order, the language and layout switches, the once-per-run rate prompt, force-update mode, toasts,
// and the queue that hands work from other threads to the main thread.

#include "sdk/core/SManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/assets/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sdk/ads/SAdsManager.h"
#include "sdk/core/LogCapture.h"
#include "sdk/core/SConstant.h"
#include "sdk/core/SContainer.h"
#include "sdk/core/SdkWorld.h"
#include "sdk/core/ToastMessage.h"
#include "sdk/popups/ForceDialog.h"
#include "sdk/popups/InfoPopup.h"
#include "sdk/popups/RatePopUp.h"
#include "sdk/services/SGameCenter.h"
#include "sdk/services/SNativeMobile.h"

namespace InHouseSDK::test {
namespace {

// Accepts null, so a popup that was not created simply counts as not shown. Alpha must be exactly
// 1 and touches must be blocked, so a popup still partly transparent does not pass.
bool shown(const SDKBasePopup* popup) {
    return popup && !popup->IsHide() && popup->CanvasGroup()->alpha() == 1 &&
           popup->CanvasGroup()->blocksRaycasts();
}

// gtest builds a new fixture for each test, so tests share no world. Within one test, repeated
// calls of world.start() are successive app starts on the same device: stored preferences carry
// over from one to the next.
class SManagerTest : public ::testing::Test {
  protected:
    SdkWorld world;
};

TEST_F(SManagerTest, InitialisationBuildsTheFrameworkInOrder) {
    // The value 2 shows that the leaderboards need a number above 0, not exactly 1 as the language
    // and layout switches do.
    world.configure(Config{.gameCenterOn = 2});
    // Passing false leaves Init to the test, which can then look at the state before it.
    SManager& sdk = world.start(false);
    EXPECT_FALSE(SDataManager::Instance()->IsInited());
    EXPECT_EQ(sdk.containerUI.get(), nullptr);

    sdk.Init(false);
    EXPECT_TRUE(SListenerManager::Instance()->IsInited());
    ASSERT_TRUE(SDataManager::Instance()->IsInited());
    ASSERT_NE(sdk.Data(), nullptr);
    EXPECT_EQ(sdk.Data()->ID, 90) << "the downloaded copy is in force";
    EXPECT_EQ(SDataManager::Instance()->GetOpenAppCount(), 1);
    EXPECT_FALSE(SLogger::IsPlatformLogEnabled());

    tr::GameObject* layer = sdk.containerUI.get();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->name(), SConstant::NAME_SDK_CONTAINER);
    ASSERT_NE(layer->getComponent<SContainer>(), nullptr);
    ASSERT_NE(layer->getComponent<tr::Canvas>(), nullptr);
    EXPECT_TRUE(layer->getComponent<tr::Canvas>()->isRootCanvas());
    EXPECT_GT(layer->getComponent<tr::Canvas>()->sortOrder(), 0) << "drawn over the game's UI";

    ASSERT_NE(sdk.Native(), nullptr);
    EXPECT_EQ(sdk.Native()->data, sdk.Data());
    // The native services and the leaderboards are components on the manager's own object, not
    // objects of their own.
    EXPECT_EQ(&sdk.Native()->gameObject(), &sdk.gameObject());
    ASSERT_NE(sdk.Center(), nullptr) << "GameCenter.IsOn above 0 creates the leaderboards";
    EXPECT_EQ(&sdk.Center()->gameObject(), &sdk.gameObject());

    EXPECT_FALSE(SAdsManager::Instance()->IsInited()) << "advertising waits for the first frame";
    world.step();
    EXPECT_TRUE(SAdsManager::Instance()->IsInited());

    // The open count would become 2 if a second call went through the start-up work again.
    sdk.Init(false);
    EXPECT_EQ(SDataManager::Instance()->GetOpenAppCount(), 1) << "initialisation runs once";
}

TEST_F(SManagerTest, WhileItRunsOnlyInformationalLinesAreSilencedAndItsEndRestoresThem) {
    std::vector<std::pair<tr::LogLevel, std::string>> heard;
    // The sink captures a local vector by reference, so it has to be removed before the test
    // returns.
    int sink = tr::Log::addSink(
        [&](tr::LogLevel level, const std::string& line) { heard.emplace_back(level, line); });
    world.start();
    ASSERT_FALSE(SLogger::IsPlatformLogEnabled());
    // Drops whatever start-up itself logged, so that the comparison sees just the three lines
    // below.
    heard.clear();
    tr::Log::info("chatter");
    tr::Log::warning("a warning");
    tr::Log::error("an error");
    EXPECT_EQ(heard, (std::vector<std::pair<tr::LogLevel, std::string>>{{tr::LogLevel::Warning, "a warning"},
                                                                        {tr::LogLevel::Error, "an error"}}));
    // The switch is process-wide: whatever runs after this framework must not inherit it.
    world.stop();
    EXPECT_TRUE(SLogger::IsPlatformLogEnabled());
    tr::Log::removeSink(sink);
}

// The order inside Init matters: if the manager read the flag before the configuration's reset,
// IsRated would be true for this run although the stored flag had just been cleared.
TEST_F(SManagerTest, TheRatedFlagIsReadAfterTheConfigurationsOneTimeReset) {
    world.configure(Config{.isClearRate = 1});
    // The flag has to be stored between the start and Init, since Init both performs the reset and
    // reads the flag.
    world.start(false);
    world.prefs().setInt(SConstant::PLAY_PREF_RATE_APP, 1);
    SManager& sdk = world.sdk();
    sdk.Init(false);
    EXPECT_FALSE(sdk.IsRated) << "the reset cleared the flag before the manager read it";

    world.start();  // the reset is done once; a rating after it counts
    world.prefs().setInt(SConstant::PLAY_PREF_RATE_APP, 1);
    // IsRated is taken from the stored flag at initialisation, so the rating written above shows
    // up only after another start.
    world.start();
    EXPECT_TRUE(world.sdk().IsRated);
}

// The switch governs what Init creates; an explicit CreateGameCenter works even with the switch at
// 0.
TEST_F(SManagerTest, LeaderboardsOnlyWhenSwitchedOnOrAskedFor) {
    world.configure(Config{.gameCenterOn = 0});
    SManager& sdk = world.start();
    EXPECT_EQ(sdk.Center(), nullptr);
    sdk.CreateGameCenter();
    ASSERT_NE(sdk.Center(), nullptr);
    SGameCenter* first = sdk.Center();
    sdk.CreateGameCenter();
    EXPECT_EQ(sdk.Center(), first) << "reused when present";
}

TEST_F(SManagerTest, LanguageAndLayoutFollowTheConfiguration) {
    // The fallbacks differ from what zeros give: without a configuration the language is English,
    // yet a configuration with ApplyLang 0 is Vietnamese. Landscape results in both cases.
    const struct {
        const char* name;
        std::optional<Config> config;  // none: no configuration at all
        bool en, vertical;
    } cases[] = {
        {"no configuration", std::nullopt, true, false},
        {"English, portrait", Config{.applyLang = 1, .isVertical = 1}, true, true},
        {"Vietnamese, landscape", Config{.applyLang = 0, .isVertical = 0}, false, false},
        {"only exactly 1 means English", Config{.applyLang = 2, .isVertical = 1}, false, true},
        {"only exactly 1 means portrait", Config{.applyLang = 1, .isVertical = 2}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row without a configuration must also lose the shipped copy, or there would still be
        // a document to load.
        world.useAssetsWithout(/*shippedCopy=*/c.config.has_value());
        world.configure(c.config);
        SManager& sdk = world.start();
        EXPECT_EQ(sdk.Data() != nullptr, c.config.has_value());
        EXPECT_EQ(sdk.IsEN(), c.en);
        EXPECT_EQ(sdk.IsVertical(), c.vertical);
    }
}

TEST_F(SManagerTest, WithoutAConfigurationOnlyTheLayerIsBuilt) {
    world.useAssetsWithout(/*shippedCopy=*/false);
    SManager& sdk = world.start();
    EXPECT_EQ(sdk.Data(), nullptr);
    EXPECT_NE(sdk.containerUI.get(), nullptr);
    EXPECT_EQ(sdk.Native(), nullptr);
    EXPECT_EQ(sdk.Center(), nullptr);
    EXPECT_FALSE(sdk.IsFocreUpdate);
    // Even a forced call is turned down here, because the prompt depends on the native services;
    // the toast below has no such need.
    sdk.RateUs(true);
    EXPECT_EQ(sdk.pRate.get(), nullptr) << "no prompt without the native services";
    sdk.ShowMessage("offline");
    ASSERT_NE(sdk.pToast.get(), nullptr) << "toasts work without a configuration";
    EXPECT_EQ(sdk.pToast->lblMess->text(), "offline");
}

TEST_F(SManagerTest, TheRatePromptShowsAtMostOncePerRunAndNeverAfterARating) {
    world.configure(Config{});
    SManager& first = world.start();
    EXPECT_FALSE(first.IsRated);
    first.RateUs(false);
    // IsRated does double duty: it is true when the player has rated and also once the prompt has
    // been shown in this run. RateUs tests it first in effect, so neither a plain nor a forced
    // call gets past it.
    EXPECT_TRUE(first.IsRated);
    EXPECT_TRUE(shown(first.pRate.get()));
    EXPECT_EQ(first.pRate->gameObject().name(), SConstant::NAME_SDK_RATE_POPUP);
    EXPECT_EQ(journalCount("label s_rate_show"), 1);

    first.pRate->Hide();
    first.RateUs(false);
    first.RateUs(true);
    EXPECT_EQ(journalCount("label s_rate_show"), 1) << "once per run, forced or not";
    // Once the prompt has run, this call discards the popup instead of showing it. The manager's
    // reference is empty at once, while the node's absence is checked after a frame.
    first.ShowRatePopup();
    EXPECT_EQ(first.pRate.get(), nullptr) << "asked again after the prompt ran, the popup goes";
    world.step();
    EXPECT_EQ(world.node(SConstant::NAME_SDK_RATE_POPUP), nullptr);

    // The player said "later": the next run may ask again, once.
    journal().clear();
    // A new run takes IsRated from the stored flag, which merely showing the prompt did not set.
    SManager& second = world.start();
    EXPECT_FALSE(second.IsRated);
    second.RateUs(false);
    EXPECT_EQ(journalCount("label s_rate_show"), 1);
    // The yes button is what stores the rating; the next start reads it back and begins with
    // IsRated true.
    world.press(std::string(SConstant::NAME_SDK_RATE_POPUP) + "/Panel/ButtonYes");
    EXPECT_TRUE(SDataManager::Instance()->IsDoneRatedApp());

    journal().clear();
    SManager& third = world.start();
    EXPECT_TRUE(third.IsRated) << "the run begins rated";
    third.RateUs(true);
    EXPECT_EQ(third.pRate.get(), nullptr);
    EXPECT_EQ(journalCount("label s_rate_show"), 0);
}

// Two separate flags are at work. DoneRatedApp sets the stored one and leaves the run's IsRated
// false. A plain RateUs is stopped by either of them, a forced one only by IsRated, so it still
// gets through here.
TEST_F(SManagerTest, AForcedPromptAfterARatingFlagSetDuringTheRun) {
    world.configure(Config{});
    SManager& sdk = world.start();
    SDataManager::Instance()->DoneRatedApp();
    sdk.RateUs(false);
    EXPECT_EQ(sdk.pRate.get(), nullptr) << "rated: only a forced call asks";
    EXPECT_FALSE(sdk.IsRated);
    sdk.RateUs(true);
    EXPECT_TRUE(shown(sdk.pRate.get()));
    EXPECT_TRUE(sdk.IsRated);
}

TEST_F(SManagerTest, IsRatedIsSetOnlyWhenThePromptReallyShowed) {
    // Removing the template makes creation of the popup fail, which is the case where IsRated must
    // stay false.
    world.useAssetsWithout(/*shippedCopy=*/true, {"pRate-en"});
    world.configure(Config{});
    SManager& sdk = world.start();
    LogCapture log;
    sdk.RateUs(false);
    EXPECT_EQ(sdk.pRate.get(), nullptr);
    EXPECT_FALSE(sdk.IsRated) << "a prompt that never appeared does not use up the run's chance";
    EXPECT_EQ(log.errors("pRate-en"), 1);

    world.restoreTemplate("pRate-en");
    // The retry works in the same run because the failed attempt left IsRated false; had it been
    // set before the popup was created, this call would do nothing.
    sdk.RateUs(false);
    EXPECT_TRUE(shown(sdk.pRate.get()));
    EXPECT_TRUE(sdk.IsRated);
}

TEST_F(SManagerTest, NoPromptOverAVisibleSuggestPopup) {
    world.configure(Config{});
    SManager& sdk = world.start();
    // Any framework popup stands in for the suggest popup here.
    tr::TemplateResult made =
        world.engine->templates().instantiate("InHouseSDK/Prefabs/pInfo-en", sdk.containerUI.get());
    ASSERT_TRUE(made);
    SDKBasePopup* suggest = made.root->getComponent<SDKBasePopup>();
    // The popup is instantiated by hand, so the test initialises it itself before showing it.
    suggest->Init();
    sdk.pSuggest = suggest;
    suggest->Show({});
    sdk.RateUs(false);
    EXPECT_EQ(sdk.pRate.get(), nullptr);
    EXPECT_FALSE(sdk.IsRated);

    // pSuggest still points at the popup after this, so the next call shows that visibility
    // decides and not mere existence.
    suggest->Hide();
    sdk.RateUs(false);
    EXPECT_TRUE(shown(sdk.pRate.get()));
}

TEST_F(SManagerTest, ForceUpdateModeShowsOnlyTheDialogForTheWholeRun) {
    world.configure(
        Config{.forceOn = 1, .forceUrl = "  https://store.taprace.example/apps/update  ", .gameCenterOn = 1});
    SManager& sdk = world.start();
    EXPECT_TRUE(sdk.IsFocreUpdate);
    ForceDialog* dialog = sdk.pForce.get();
    ASSERT_TRUE(shown(dialog));
    EXPECT_EQ(dialog->gameObject().name(), SConstant::NAME_SDK_FOCRE_POPUP);
    EXPECT_EQ(journalCount("label s_force_show"), 1);
    EXPECT_EQ(sdk.Native(), nullptr);
    EXPECT_EQ(sdk.Center(), nullptr);
    // Looks at the object itself, because an accessor returning null would not prove that no
    // component had been attached.
    EXPECT_EQ(sdk.getComponent<SNativeMobile>(), nullptr);
    EXPECT_EQ(sdk.getComponent<SGameCenter>(), nullptr);
    sdk.CreateGameCenter();
    EXPECT_EQ(sdk.Center(), nullptr) << "nor when the game asks for one";

    sdk.ShowMessage("hello");
    sdk.ShowThankMessage();
    EXPECT_EQ(sdk.pToast.get(), nullptr) << "no toasts in force-update mode";
    sdk.RateUs(true);
    EXPECT_EQ(sdk.pRate.get(), nullptr);

    world.step();
    EXPECT_TRUE(SAdsManager::Instance()->IsInited()) << "advertising still starts";

    world.backKey();
    world.backKey();
    EXPECT_TRUE(shown(dialog)) << "the back key does not close it";
    // A point near the corner of the screen, outside the panel.
    world.tap({20, 20});
    EXPECT_TRUE(shown(dialog)) << "nor does a touch beside the panel";

    world.press(std::string(SConstant::NAME_SDK_FOCRE_POPUP) + "/Panel/ButtonDownload");
    world.press(std::string(SConstant::NAME_SDK_FOCRE_POPUP) + "/Panel/ButtonDownload");
    // Two presses give two openings and two labels: the dialog stays up and its button keeps
    // working, so a player who returns without updating can press it again.
    EXPECT_EQ(journalCount("open https://store.taprace.example/apps/update"), 2);
    EXPECT_EQ(journalCount("label s_force_download"), 2);
    EXPECT_TRUE(shown(dialog));
}

// The default toast rises 30 units in 1.5 s and then fades, the background over 1.05 s and the
// label over 0.9 s. The strip is hidden when the longer fade ends, at 1.5 + 1.05 = 2.55 s.
TEST_F(SManagerTest, TheToastRisesFadesAndHides) {
    world.configure(Config{});
    SManager& sdk = world.start();
    world.step();
    sdk.ShowMessage("  Saved!  \n");
    ToastMessage* toast = sdk.pToast.get();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->gameObject().name(), SConstant::NAME_SDK_TOAST_MESSAGE);
    tr::GameObject& strip = *toast->pContainer;
    auto* background = strip.getComponent<tr::Image>();
    tr::Text& label = *toast->lblMess;
    EXPECT_EQ(label.text(), "Saved!");
    EXPECT_TRUE(strip.activeInHierarchy());
    // Positions are compared with the resting height, so the test does not depend on where the
    // template places the strip.
    const float rest = toast->defaultPosY;
    EXPECT_FLOAT_EQ(strip.rect().localPosition().y, rest);

    world.seconds(0.75);
    EXPECT_NEAR(strip.rect().localPosition().y, rest + 15, 0.6);
    world.seconds(0.75);
    EXPECT_NEAR(strip.rect().localPosition().y, rest + 30, 0.5);
    EXPECT_NEAR(background->color().a, 1, 0.02);
    // Fading starts at 1.5 s. After 0.63 s the background is at 1 - 0.63/1.05 = 0.4 and the label
    // at 1 - 0.63/0.9 = 0.3.
    world.seconds(0.63);  // 0.6 of the way through the background's 1.05 s fade, the label's 0.9 s
    EXPECT_NEAR(background->color().a, 0.4, 0.03);
    EXPECT_NEAR(label.color().a, 0.3, 0.03);
    EXPECT_TRUE(strip.activeSelf());
    // Brings the total to 0.75 + 0.75 + 0.63 + 0.45 = 2.58 s, just past the end at 2.55 s.
    world.seconds(0.45);
    EXPECT_FALSE(strip.activeSelf()) << "gone after 2.55 s";
    // Hiding also restores the alpha; otherwise the next message would start out transparent.
    EXPECT_FLOAT_EQ(background->color().a, 1) << "back at rest for the next message";
}

TEST_F(SManagerTest, ANewToastCutsTheOldOneOff) {
    world.configure(Config{});
    SManager& sdk = world.start();
    // With 1.0 given, the label is already fading at 1.2 s; a message with the default timing
    // would still be rising then.
    sdk.ShowMessage("first", 1.0f, 100);
    ToastMessage* toast = sdk.pToast.get();
    tr::GameObject& strip = *toast->pContainer;
    world.seconds(1.2);
    EXPECT_LT(toast->lblMess->color().a, 1);
    sdk.ShowMessage("second");
    EXPECT_EQ(sdk.pToast.get(), toast) << "one toast, reused";
    EXPECT_EQ(toast->lblMess->text(), "second");
    // The interrupted animation must leave nothing behind: the strip is back at its resting height
    // and the label opaque, as for a first message.
    EXPECT_FLOAT_EQ(strip.rect().localPosition().y, toast->defaultPosY);
    EXPECT_FLOAT_EQ(toast->lblMess->color().a, 1);
    // The second message fades from 1.5 to 2.55 s after it was shown, so at 2.0 s the strip must
    // still be active; 0.6 s more makes 2.6 s, past its end.
    world.seconds(2.0);
    EXPECT_TRUE(strip.activeSelf()) << "the first message's end does not hide the second";
    world.seconds(0.6);
    EXPECT_FALSE(strip.activeSelf());
}

TEST_F(SManagerTest, TheToastNeverTakesATouch) {
    world.configure(Config{});
    SManager& sdk = world.start();
    // The game's UI: a full-screen button on a canvas below the framework's layer.
    tr::GameObject& canvas = world.engine->scene().create("GameCanvas");
    canvas.addComponent<tr::Canvas>();
    tr::GameObject& under = world.engine->scene().create("Under", &canvas);
    under.rect().stretchToParent();
    under.addComponent<tr::Image>();
    int clicks = 0;
    under.addComponent<tr::Button>().onClick().addListener([&] { ++clicks; });
    world.step();

    sdk.ShowMessage("over the button");
    // The tap lands on the middle of the strip while the button lies underneath, so the click
    // counts only if no part of the toast takes the touch.
    world.tap(world.centreOf(*sdk.pToast->pContainer));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(sdk.pToast->lblMess->raycastTarget());
}

TEST_F(SManagerTest, TheToastVariantFollowsTheLayout) {
    // The layout is read from the configuration, so each pass configures and starts the app anew.
    // The widths tell the two templates apart: 900 for vertical, 1000 for horizontal.
    for (int vertical : {1, 0}) {
        SCOPED_TRACE(vertical);
        world.configure(Config{.isVertical = vertical});
        SManager& sdk = world.start();
        sdk.ShowMessage("x");
        ASSERT_NE(sdk.pToast.get(), nullptr);
        float width = sdk.pToast->pContainer->rect().size().x;
        EXPECT_EQ(width, vertical ? 900 : 1000) << "pToast-vertical or pToast-horizontal";
    }
}

// Both messages are shown in one run, so the second check also covers replacing the text of a
// toast that is already up.
TEST_F(SManagerTest, TheFixedToastsSpeakTheFrameworksLanguage) {
    const struct {
        int applyLang;
        const char* disconnect;
        const char* thanks;
    } cases[] = {
        {1, "Unable to connect to the internet !", "Thanks for your support ^^"},
        {0, "Không có kết nối mạng !", "Cảm ơn bạn nhiều ^^"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.applyLang);
        world.configure(Config{.applyLang = c.applyLang});
        SManager& sdk = world.start();
        sdk.ShowDisconnectMessage();
        EXPECT_EQ(sdk.pToast->lblMess->text(), c.disconnect);
        sdk.ShowThankMessage();
        EXPECT_EQ(sdk.pToast->lblMess->text(), c.thanks) << "the trailing blank is trimmed";
    }
}

TEST_F(SManagerTest, PopupsHideEachOtherButNotForAToast) {
    world.configure(Config{});
    SManager& sdk = world.start();
    sdk.RateUs(false);
    RatePopUp* rate = sdk.pRate.get();
    ASSERT_TRUE(shown(rate));
    sdk.ShowMessage("a toast over the popup");
    EXPECT_TRUE(shown(rate));
    // Showing a popup through the manager hides the others first; ShowMessage above skips that
    // step, which is why the rate prompt survived it.
    sdk.ShowInfoPopup();
    EXPECT_TRUE(rate->IsHide());
    EXPECT_TRUE(shown(sdk.pInfo.get()));
    EXPECT_TRUE(sdk.pToast->pContainer->activeSelf()) << "HideAllPopup leaves the toast";
    InfoPopup* info = sdk.pInfo.get();
    sdk.ShowInfoPopup();
    EXPECT_EQ(sdk.pInfo.get(), info) << "made once, then reused";
    // The toast was created before the info popup and so would lie beneath it. Showing a message
    // again moves it to the last child of the layer, the one drawn on top.
    sdk.ShowMessage("again");
    EXPECT_EQ(sdk.pToast->gameObject().siblingIndex(), sdk.containerUI->childCount() - 1)
        << "a toast draws over the popups made after it";
}

TEST_F(SManagerTest, DelayToHandleWaitsInGameTime) {
    world.configure(Config{});
    SManager& sdk = world.start();
    int runs = 0;
    sdk.DelayToHandle(0.5f, [&] { ++runs; });
    // An empty function must be tolerated: its delay runs out during the first wait below, and
    // nothing may fail then.
    sdk.DelayToHandle(0.1f, nullptr);
    world.seconds(0.45);
    EXPECT_EQ(runs, 0);
    // The total is now 0.55 s, past the 0.5 s asked for; at 0.45 s it was still short of it.
    world.seconds(0.1);
    EXPECT_EQ(runs, 1);
}

// SetUp also lets the first frame pass, so in these tests a world.step() is an ordinary frame and
// not the one in which start-up work such as advertising takes place.
class SManagerQueueTest : public SManagerTest {
  protected:
    void SetUp() override {
        world.configure(Config{});
        world.start();
        world.step();
    }
};

TEST_F(SManagerQueueTest, EntriesFromAnotherThreadRunOnTheMainThreadAtTheNextFrameInOrder) {
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        // The index is captured by value because the entries run long after the loop has ended; by
        // reference they would read a dead variable.
        for (int i = 0; i < 3; ++i)
            SManager::RunOnMainThread([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
    });
    // Joining before the frame fixes the order of the three posts. The vectors need no lock, since
    // the entries that fill them run on the main thread.
    worker.join();
    EXPECT_TRUE(order.empty()) << "nothing runs before the frame";
    world.step();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    for (auto id : threads)
        EXPECT_EQ(id, main);
}

// The future becomes ready when the main thread drains the queue. Waiting on it from the main
// thread before that frame would block for good, so the test polls with a zero timeout.
TEST_F(SManagerQueueTest, EnqueueAsyncCompletesItsTaskOrCarriesTheFailure) {
    bool ran = false;
    std::future<bool> good, bad;
    std::thread worker([&] {
        good = SManager::EnqueueAsync([&] { ran = true; });
        // The exception is stored in the future and thrown again by get(), so it reaches the
        // caller who asked for the work.
        bad = SManager::EnqueueAsync([] { throw std::runtime_error("no network"); });
    });
    worker.join();
    EXPECT_NE(good.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    world.step();
    ASSERT_EQ(good.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_TRUE(good.get());
    EXPECT_TRUE(ran);
    ASSERT_EQ(bad.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_THROW(bad.get(), std::runtime_error);
}

TEST_F(SManagerQueueTest, TheLockIsNotHeldWhileEntriesRun) {
    // An entry that waits for another thread's post would hang if the drain held the queue's lock.
    bool inner = false;
    // Declared outside the entry because the destructor of a std::async future waits for its task.
    // Kept inside, a blocked post would hang the test; here the ten-second wait fails first and
    // the entry can return.
    std::future<void> posted;
    SManager::RunOnMainThread([&] {
        posted = std::async(std::launch::async, [&] { SManager::RunOnMainThread([&] { inner = true; }); });
        EXPECT_EQ(posted.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    });
    world.step();
    EXPECT_FALSE(inner) << "queued during the drain: it runs in the next frame";
    world.step();
    EXPECT_TRUE(inner);
}

// An exception ends its own entry and goes to the error log; it must not leave the drain, or the
// entries queued behind it would be lost for that frame.
TEST_F(SManagerQueueTest, AFailingEntryIsLoggedAndTheRestRun) {
    LogCapture log;
    std::vector<int> ran;
    SManager::RunOnMainThread([&] { ran.push_back(1); });
    SManager::RunOnMainThread([] { throw std::runtime_error("broken follow-up"); });
    SManager::RunOnMainThread([&] { ran.push_back(3); });
    world.step();
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_EQ(log.errors("broken follow-up"), 1);
}

TEST_F(SManagerQueueTest, RoutinesTakeOneStepPerFrame) {
    std::vector<std::string> steps;
    int n = 0;
    // The return value tells the queue whether to call again: n < 3 is true after steps 1 and 2
    // and false after step 3, which ends the routine.
    SManager::Enqueue([&] {
        steps.push_back("step " + std::to_string(++n));
        return n < 3;
    });
    world.step();
    EXPECT_EQ(steps, (std::vector<std::string>{"step 1"})) << "the first step runs at the drain";
    // Four frames for the two steps left, so the spare ones show that a finished routine is not
    // called again.
    world.step(4);
    EXPECT_EQ(steps, (std::vector<std::string>{"step 1", "step 2", "step 3"}));

    // Turns a plain action into a routine: the first call runs it and returns true, later calls
    // return false without running it again.
    auto wrapper = SManager::ActionWrapper([&] { steps.push_back("action"); });
    EXPECT_TRUE(wrapper());
    EXPECT_FALSE(wrapper());
    EXPECT_FALSE(wrapper());
    EXPECT_EQ(steps.back(), "action");
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "action"), 1);
}

// Posting must not need a manager instance: the entry is kept until one exists. Starting the app
// does not run it either; the first frame does.
TEST(SManagerQueueEarlyTest, EntriesQueuedBeforeTheManagerExistsRunOnceItDoes) {
    SdkWorld world;
    bool ran = false;
    std::thread([&] { SManager::RunOnMainThread([&] { ran = true; }); }).join();
    world.configure(Config{});
    world.start();
    EXPECT_FALSE(ran);
    world.step();
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace InHouseSDK::test
