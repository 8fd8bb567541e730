// The suggest popup from its real templates: texts by language, the media steps (downloaded file,
// shipped media, the publisher's picture), what its buttons report and store, and the media a
// server may send that must not be trusted.

#include "sdk/popups/SuggestPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/SharedModule.h"
#include "platform/files/Paths.h"
#include "platform/video/DeferredVideoPlayer.h"
#include "platform/video/FfmpegVideoPlayer.h"
#include "platform/video/VideoModule.h"
#include "sdk/core/SAudioHook.h"
#include "sdk/core/SConstant.h"
#include "sdk/core/SDataManager.h"
#include "sdk/services/SuggestServer.h"

namespace InHouseSDK::test {
namespace {

using Lines = std::vector<std::string>;
// Ends in a slash so that a child's name can be appended directly. It works for both layouts
// because the popup's object gets the same name from either template, which the first test checks.
const std::string kPanel = std::string(SConstant::NAME_SDK_SUGGEST_POPUP) + "/Panel/";

// The tests share one world, which can be started several times within a test. A start replaces
// the manager and its popup, but stored preferences outlive it, so a game marked as used in one
// run is still used in the next unless the preferences are deleted.
class SuggestPopupTest : public ::testing::Test {
  protected:
    // A start whose list holds GAMES (nothing downloads); the popup is made by showing a game.
    SManager& start(const std::vector<Game>& games, int applyLang = 1, int isVertical = 1) {
        // The game list travels inside the configuration and must be in place before the world
        // starts. Clearing the journal afterwards leaves only what the test itself causes.
        Config c;
        c.applyLang = applyLang;
        c.isVertical = isVertical;
        c.suggest = suggestSection(games);
        SManager& sdk = w.start(c);
        journal().clear();
        return sdk;
    }
    // Looked up anew on each call, since a pointer kept from before another start would belong to
    // the earlier run. The result is null both when no popup has been made and when the manager
    // holds one of another type.
    SuggestPopup* popup() const { return dynamic_cast<SuggestPopup*>(w.world.sdk().pSuggest.get()); }
    bool shown() const { return popup() && !popup()->IsHide(); }
    bool done(const std::string& id) const { return SDataManager::Instance()->IsDoneSuggestApp(id); }
    // An active image object is not enough: it must also hold a decoded picture or the name of a
    // sprite. The popup is read without a null check, so a game has to be shown first.
    bool pictureShown() const {
        tr::Image* image = popup()->imgGame.get();
        return image->gameObject().activeInHierarchy() &&
               (image->picture() != nullptr || !image->sprite().empty());
    }
    // Tells only that the video's object is active. It is already true while a clip is still being
    // opened and has no frame.
    bool videoShown() const { return popup()->videoGame->gameObject().activeInHierarchy(); }
    // Steps until the clip's first frame is on the picture; false after five seconds.
    bool firstFrame() {
        // The limit is real time, not the world's stepped time, so a clip that yields no frame
        // ends the wait instead of hanging the test. The short sleep between steps gives other
        // threads room to work.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!popup()->videoGame->hasFrame()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            w.world.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Puts bytes where a finished download would lie, without any network. It belongs after the
    // start and before the show that looks for the file. A failed write marks the test as failed
    // but returns only from this helper, so the test's next lines still run.
    void download(const std::string& relative, const std::string& bytes) {
        ASSERT_TRUE(tr::writeFileAtomic(w.dataFile(relative), bytes));
    }

    SuggestWorld w;
};

TEST_F(SuggestPopupTest, TheTextsFollowTheLanguageAndTheTemplateTheLayout) {
    struct Row {
        int applyLang, isVertical;
        std::string title, play, templateName;
    } rows[] = {
        {1, 1, "BEST NEW GAME", "DOWNLOAD", "pSuggest-vertical"},
        {2, 0, "BEST NEW GAME", "DOWNLOAD", "pSuggest-horizontal"},
        {0, 1, "GAME HOT", "CHƠI NGAY", "pSuggest-vertical"},
    };
    // Values 1 and 2 both give the English texts and 0 gives the Vietnamese ones. The second row
    // also switches to the horizontal layout, so the same checks cover both templates.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.applyLang);
        SManager& sdk = start({{"pairs", "image", "", "Textures/Suggest/bubble_pairs", 1, "Bubble Pairs"}},
                              row.applyLang, row.isVertical);
        sdk.ShowSuggestPopup();
        ASSERT_TRUE(shown());
        EXPECT_EQ(popup()->gameObject().name(), SConstant::NAME_SDK_SUGGEST_POPUP);
        EXPECT_EQ(popup()->lblTitle->text(), row.title);
        EXPECT_EQ(popup()->lblPlay->text(), row.play);
        EXPECT_EQ(popup()->lblNameGame->text(), "Bubble Pairs");
        EXPECT_EQ(popup()->pContainer->name(), "Panel");
        // The template's name serves only as the failure message. What is checked is that both
        // layouts keep the picture under the same path, which code that finds nodes by path
        // depends on.
        EXPECT_NE(w.world.node(kPanel + "Media/Picture"), nullptr) << row.templateName;
        EXPECT_TRUE(pictureShown());
        EXPECT_EQ(popup()->imgGame->sprite(), "Textures/Suggest/bubble_pairs");
        EXPECT_EQ(journal(), Lines{"label s_suggest_show_pairs"});
    }
}

TEST_F(SuggestPopupTest, ThePictureComesFromTheFileThenTheShippedSpriteThenThePublishersPicture) {
    struct Row {
        const char* what;
        Game game;
        std::string file;  // bytes of the downloaded picture; none when empty and `hasFile` false
        bool hasFile;
        // In these rows a game is marked as used exactly when its popup could not be shown, so the
        // same broken picture does not come up again.
        bool shown, marked;
        std::string sprite, name;
    } rows[] = {
        {"a downloaded picture, whatever ResW and ResH claim",
         {"dl", "image", "", "Textures/Suggest/bubble_pairs", 1, "Dl", 1 << 30, 1 << 30},
         shippedPng(),
         true,
         true,
         false,
         "",
         "Dl"},
        {"the shipped sprite",
         {"ship", "image", "", "Textures/Suggest/bubble_pairs", 1, "Ship"},
         "",
         false,
         true,
         false,
         "Textures/Suggest/bubble_pairs",
         "Ship"},
        {"the publisher's picture, without the name",
         {"nolocal", "image", "", "Textures/None", 1, "Gone"},
         "",
         false,
         true,
         false,
         "Textures/Suggest/game_default_partytap",
         ""},
        {"an empty file, even with a shipped sprite",
         {"empty", "image", "", "Textures/Suggest/bubble_pairs", 1, "Empty"},
         "",
         true,
         false,
         true,
         "",
         "Empty"},
        {"a picture larger than the cap",
         {"huge", "image", "", "", 1, "Huge"},
         pngClaiming(5000),
         true,
         false,
         true,
         "",
         "Huge"},
        {"a gif shows the texts only",
         {"anim", "gif", "", "Textures/Suggest/bubble_pairs", 1, "Anim"},
         "",
         false,
         true,
         false,
         "",
         "Anim"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SManager& sdk = start({row.game});
        // The flag decides, not the length of the bytes, because an empty file is a case of its
        // own: it exists, so the popup does not fall back to the shipped sprite and hides instead.
        if (row.hasFile) download("data/image/" + row.game.id + ".png", row.file);
        sdk.ShowSuggestPopup();
        ASSERT_NE(popup(), nullptr);
        EXPECT_EQ(shown(), row.shown);
        EXPECT_EQ(done(row.game.id), row.marked);
        // The name is compared for hidden popups too: "Empty" and "Huge" have theirs set although
        // the picture fails. The publisher's picture belongs to no single game, so there the name
        // is blank.
        EXPECT_EQ(popup()->lblNameGame->text(), row.name);
        EXPECT_FALSE(videoShown());
        // Two different outcomes share this branch: a popup that stayed away, and a gif whose
        // popup is visible with its texts but without a picture. Both leave the image object
        // inactive.
        if (!row.shown || row.game.type == "gif") {
            EXPECT_FALSE(popup()->imgGame->gameObject().activeInHierarchy());
            continue;
        }
        EXPECT_TRUE(pictureShown());
        EXPECT_EQ(popup()->imgGame->sprite(), row.sprite);
        // An empty sprite name in a row that gets this far means the picture came from the
        // downloaded file.
        if (row.sprite.empty()) {
            // Decoded at the picture's own size.
            ASSERT_NE(popup()->imgGame->picture(), nullptr);
            // The game in the first row claims 1 << 30, that is 1073741824, for each side. The
            // picture still comes out at 960 by 540, so the claim does not set the size of the
            // decoded picture.
            EXPECT_EQ(popup()->imgGame->picture()->w, 960);
            EXPECT_EQ(popup()->imgGame->picture()->h, 540);
        }
    }
}

TEST_F(SuggestPopupTest, TheClipPlaysFromTheDownloadedFileBeforeTheShippedOneAndLoops) {
    struct Row {
        const char* what;
        Game game;
        std::string downloaded;  // the bytes of the downloaded file; none when empty
        bool shown;
    } rows[] = {
        // The shipped path names nothing: only the downloaded file can play.
        {"the downloaded file wins", {"dl", "video", "", "Videos/Suggest/none"}, shippedClip(), true},
        {"the shipped clip", {"ship", "video", "", "Videos/Suggest/star_hop"}, "", true},
        {"a missing shipped clip", {"gone", "video", "", "Videos/Suggest/none"}, "", false},
        {"a downloaded file that is no clip, nothing shipped",
         {"broken", "video", "", "  "},
         std::string("\0\0\0\x18"
                     "ftypmp42",
                     12) +
             std::string(200, 'x'),
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SManager& sdk = start({row.game});
        // Here empty bytes mean that no file is written at all, unlike the picture test, where an
        // empty file is a case to be tried.
        if (!row.downloaded.empty()) download("data/video/" + row.game.id + ".mp4", row.downloaded);
        sdk.ShowSuggestPopup();
        ASSERT_NE(popup(), nullptr);
        EXPECT_EQ(shown(), row.shown);
        EXPECT_EQ(done(row.game.id), !row.shown) << "media that cannot be shown use the game up";
        if (!row.shown) continue;
        EXPECT_TRUE(videoShown());
        EXPECT_FALSE(popup()->imgGame->gameObject().activeInHierarchy());
        ASSERT_TRUE(firstFrame());
        // The frames land on an Image that sits on the video's own object, separate from the
        // picture used for still images, which must stay inactive meanwhile.
        tr::Image* surface = popup()->videoGame->getComponent<tr::Image>();
        ASSERT_NE(surface->picture(), nullptr);
        EXPECT_EQ(surface->picture()->w, 480);
        EXPECT_EQ(surface->picture()->h, 270);
    }
    // Where nothing can play clips the popup stays away and the game stays offered.
    tr::setVideoPlayerFactory(nullptr);
    // Without a player the fault lies with the platform and not with the game, so the game is not
    // marked. This differs from the missing clip above, where the player works and the game is
    // used up.
    SManager& noPlayer = start({{"ship", "video", "", "Videos/Suggest/star_hop"}});
    noPlayer.ShowSuggestPopup();
    EXPECT_FALSE(shown());
    EXPECT_FALSE(done("ship"));
    tr::setVideoPlayerFactory([] { return std::make_unique<tr::FfmpegVideoPlayer>(); });

    // Past the clip's 96 frames it starts over and goes on playing.
    SManager& sdk = start({{"ship", "video", "", "Videos/Suggest/star_hop"}});
    sdk.ShowSuggestPopup();
    tr::Image* surface = popup()->videoGame->getComponent<tr::Image>();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The serial keeps counting when the clip starts over. With 96 frames, a value above 100 can
    // be reached only in a second round. The null check comes first because there is no picture
    // before the first frame.
    while (!surface->picture() || surface->picture()->serial <= 100) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        w.world.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(popup()->videoGame->playing());
    // Closing both stops the playback and drops the frame, so no old picture is left for the next
    // show.
    popup()->OnButtonClose();
    EXPECT_FALSE(popup()->videoGame->playing());
    EXPECT_FALSE(popup()->videoGame->hasFrame());
}

// A player that only notes the volume it is given, so the sound can be followed without a clip.
class VolumeNotingPlayer final : public tr::VideoPlayer {
  public:
    // The volume lives in a shared value, so the test can read it without reaching the player,
    // which belongs to the popup, and whichever of the two goes first.
    explicit VolumeNotingPlayer(std::shared_ptr<float> heard) : heard_(std::move(heard)) {}
    bool open(const std::string&) override { return true; }
    void play(bool) override { playing_ = true; }
    void stop() override { playing_ = false; }
    bool playing() const override { return playing_; }
    tr::Size size() const override { return {16, 9}; }
    void setVolume(float volume) override { *heard_ = volume; }
    // There is no frame to give, so a test with this player can follow the state and the volume
    // but must not wait for a first frame.
    std::shared_ptr<const tr::Picture> currentFrame(double) override { return nullptr; }

  private:
    std::shared_ptr<float> heard_;
    bool playing_ = false;
};

TEST_F(SuggestPopupTest, TheClipSoundsAsLoudAsTheGamesEffectsAndFollowsTheirSwitch) {
    // Starts at a value outside the range of a volume, so a later 0 must have been set by the
    // popup and cannot be the initial value.
    auto heard = std::make_shared<float>(-1.0f);
    tr::setVideoPlayerFactory([heard] { return std::make_unique<VolumeNotingPlayer>(heard); });
    float effects = 0.8f;
    SManager& sdk = start({{"ship", "video", "", "Videos/Suggest/star_hop"}});
    // The hook is set before the show so that the clip's very first volume comes from it. It reads
    // the local by reference, which lets the rows below change the volume without setting the hook
    // again; a negative value makes it throw.
    SAudioHook::EffectsVolume = [&effects] {
        if (effects < 0) throw std::runtime_error("no audio");
        return effects;
    };
    sdk.ShowSuggestPopup();
    ASSERT_TRUE(shown());
    EXPECT_FLOAT_EQ(*heard, 0.8f) << "the clip starts at the effects' volume";
    // The order matters: 7 is cut to 1, then the throwing hook must bring the volume down to 0,
    // and 0.5 shows that a failed call does not silence the clip for good.
    struct Row {
        float effects, heard;
    } rows[] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {7.0f, 1.0f}, {-1.0f, 0.0f}, {0.5f, 0.5f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.effects);
        effects = row.effects;
        // A single step is enough, because a running clip asks for the effects' volume again
        // during the frame and not only when it starts.
        w.world.step();
        EXPECT_FLOAT_EQ(*heard, row.heard) << "a throwing hook or one out of range plays silent or full";
    }
    // The last row left the volume at 0.5, so the silence expected here has to come from the
    // missing hook.
    SAudioHook::EffectsVolume = nullptr;
    w.world.step();
    EXPECT_FLOAT_EQ(*heard, 0.0f) << "without the game's audio the clip is silent";
}

// Held shut until opened, and opened when it goes, so a failing test does not leave a clip's
// opening waiting for ever.
class Gate {
  public:
    Gate() : lifted_(promise_.get_future().share()) {}
    ~Gate() { open(); }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;
    // A promise may be fulfilled only once and throws on a second try. The flag lets the
    // destructor call this again after a test has already opened the gate.
    void open() {
        if (!opened_) promise_.set_value(), opened_ = true;
    }
    // Handed out as a copy that shares the promise's state, so a waiting thread does not depend on
    // the Gate object still being there.
    std::shared_future<void> lifted() const { return lifted_; }

  private:
    // Must stay declared before the future below: members are initialised in this order, and the
    // future is taken from the promise.
    std::promise<void> promise_;
    std::shared_future<void> lifted_;
    bool opened_ = false;
};

// Clips open as the program opens them, off the frame; MAKE makes the backend on that thread.
void deferClips(std::function<std::unique_ptr<tr::VideoPlayer>()> make) {
    // MAKE is copied into each player. Since it runs on another thread and perhaps after the
    // calling function has returned, whatever it captures should be held by value.
    tr::setVideoPlayerFactory([make] { return std::make_unique<tr::DeferredVideoPlayer>(make); });
}

// Clips open off the frame once GATE opens.
void deferClipsBehind(const Gate& gate) {
    // Captures the future and not the gate, because a test's gate is a local while the popup with
    // its player lives in the fixture and goes later.
    deferClips([lifted = gate.lifted()] {
        lifted.wait();
        return std::make_unique<tr::FfmpegVideoPlayer>();
    });
}

TEST_F(SuggestPopupTest, TheFramesGoOnWhileTheClipOpensAndThenItPlays) {
    Gate gate;
    deferClipsBehind(gate);
    SManager& sdk = start({{"ship", "video", "", "Videos/Suggest/star_hop"}});
    sdk.ShowSuggestPopup();
    // These steps run while the gate is shut. If showing or stepping waited for the clip, the test
    // could not get as far as opening it.
    w.world.step(3);
    ASSERT_TRUE(shown()) << "the popup shows while its clip is still being opened";
    EXPECT_TRUE(videoShown());
    // A deferred clip reports that it plays from the moment it is asked to, so only the presence
    // of a frame tells that it has really opened.
    EXPECT_TRUE(popup()->videoGame->playing()) << "a clip on its way is not taken for a failed one";
    EXPECT_FALSE(popup()->videoGame->hasFrame());
    EXPECT_EQ(popup()->videoGame->getComponent<tr::Image>()->picture(), nullptr);

    gate.open();
    ASSERT_TRUE(firstFrame());
    tr::Image* surface = popup()->videoGame->getComponent<tr::Image>();
    ASSERT_NE(surface->picture(), nullptr);
    EXPECT_EQ(surface->picture()->w, 480);
    // One frame would not prove playback, as a clip stuck on its first picture has one too. The
    // serial must therefore grow by five more.
    std::uint64_t first = surface->picture()->serial;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (surface->picture()->serial < first + 5) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the clip's frames do not change";
        w.world.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(popup()->videoGame->playing());

    // Closed while a clip is still being opened: it never starts behind the closed popup.
    Gate second;
    // Takes a gate of its own, since the first is open by now and cannot be shut again.
    deferClipsBehind(second);
    SManager& again = start({{"ship", "video", "", "Videos/Suggest/star_hop"}});
    again.ShowSuggestPopup();
    w.world.step();
    // The order is the point: the popup closes first and the clip is let through afterwards. The
    // thirty steps that follow give a late result the chance to arrive and wrongly start the
    // playback.
    popup()->OnButtonClose();
    second.open();
    w.world.step(30);
    EXPECT_FALSE(popup()->videoGame->playing());
    EXPECT_FALSE(popup()->videoGame->hasFrame());
}

// With deferred opening the broken file is noticed only after the popup is already visible. The
// popup then has to switch to the shipped clip or hide, with the same result as when the fault
// shows at once.
TEST_F(SuggestPopupTest, ADownloadedClipFoundBrokenOnceOpenedGivesWayAsOneFoundBrokenAtOnce) {
    deferClips([] { return std::make_unique<tr::FfmpegVideoPlayer>(); });
    struct Row {
        const char* what;
        Game game;
        bool plays;
    } rows[] = {
        {"the shipped clip plays instead", {"ship", "video", "", "Videos/Suggest/star_hop"}, true},
        {"nothing shipped: the game is used up", {"broken", "video", "", "  "}, false},
    };
    // The length 12 is passed because the text starts with zero bytes, at which a plain C string
    // would end: 4 bytes and the 8 of "ftypmp42", then 200 fillers, 212 in all. The literal is
    // split after \x18 because the "f" would otherwise be read as another hex digit.
    const std::string notAClip = std::string("\0\0\0\x18"
                                             "ftypmp42",
                                             12) +
                                 std::string(200, 'x');
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SManager& sdk = start({row.game});
        download("data/video/" + row.game.id + ".mp4", notAClip);
        sdk.ShowSuggestPopup();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Ends on either outcome: the shipped clip delivers a frame, or the popup gives up and
        // hides. Waiting for the frame alone would run the second row into its deadline.
        while (shown() && !popup()->videoGame->hasFrame()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            w.world.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(shown(), row.plays);
        EXPECT_EQ(done(row.game.id), !row.plays);
        if (row.plays) {
            EXPECT_TRUE(popup()->videoGame->playing());
        }
    }
}

TEST_F(SuggestPopupTest, WithoutTheDecoderModuleThePopupKeepsItsTextsAndTheModuleIsMissedOnce) {
    std::vector<std::string> heard;
    // The sink writes into a local list through a reference, so it has to be removed before that
    // list goes. The returned number is what the removal needs.
    int sink = tr::Log::addSink([&](tr::LogLevel, const std::string& line) { heard.push_back(line); },
                                tr::Log::SinkHears::Everything);
    // When the module or its entry cannot be found, the pointer stays null and the deferred player
    // is left without a backend. That is the failure this test is about.
    deferClips([] {
        std::unique_ptr<tr::VideoPlayer> made;
        if (auto entry = reinterpret_cast<tr::VideoModuleEntry>(
                tr::moduleEntry("libtr_video_none.so", tr::kVideoModuleEntry)))
            entry(made);
        return made;
    });
    // The second round repeats the first with the same game, both to show that the game is still
    // offered after a failed clip and to give the log a chance to repeat its complaint.
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show);
        SManager& sdk = start({{"ship", "video", "", "Videos/Suggest/star_hop"}});
        sdk.ShowSuggestPopup();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The player claims to be playing until the failed opening becomes known, so this waits
        // for that moment. The extra step after the loop lets the popup react before it is
        // checked.
        while (popup()->videoGame->playing()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            w.world.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        w.world.step();
        EXPECT_TRUE(shown()) << "the popup stays with its texts and buttons";
        EXPECT_FALSE(done("ship")) << "a platform without the decoder does not use the game up";
        EXPECT_FALSE(popup()->videoGame->hasFrame());
        popup()->OnButtonClose();
    }
    tr::Log::removeSink(sink);
    // Counts the lines naming the module over both rounds: two shows, one line. A missing module
    // is thus reported once and not again for each clip.
    EXPECT_EQ(std::count_if(heard.begin(), heard.end(),
                            [](const std::string& line) { return line.find("libtr_video_none.so") != std::string::npos; }),
              1);
}

TEST_F(SuggestPopupTest, PlayOpensTheStoreAndUsesTheGameUpCloseLeavesItOffered) {
    const std::string store = "open https://apps.store.example/store/apps/details?id=com.partytap.pairs";
    struct Row {
        // The media area takes presses as well and must act just like the play button, hence its
        // own row with the same journal.
        const char* button;
        Lines journal;
        bool marked;
    } rows[] = {
        {"ButtonPlay", {"sound button", store, "label s_suggest_choose_pairs"}, true},
        {"Media", {"sound button", store, "label s_suggest_choose_pairs"}, true},
        {"ButtonClose", {"sound button", "label s_suggest_cancel_pairs"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        SManager& sdk = start({{"pairs", "image", "", "Textures/Suggest/bubble_pairs"}});
        sdk.ShowSuggestPopup();
        w.world.seconds(1);
        // Drops the show's label, so the comparison below holds only what the press caused.
        journal().clear();
        w.world.press(kPanel + row.button);
        EXPECT_EQ(journal(), row.journal);
        EXPECT_FALSE(shown());
        EXPECT_EQ(done("pairs"), row.marked);
        // The mark is stored under a key ending in the game's id, with 1 for used. A missing key
        // reads as 0, so a closed popup and one never shown look alike here.
        EXPECT_EQ(w.world.prefs().getInt("PLAY_PREF_SUGGEST_pairs", 0), row.marked ? 1 : 0);
        // The next start offers it again only when it was closed.
        start({{"pairs", "image", "", "Textures/Suggest/bubble_pairs"}});
        EXPECT_EQ(w.suggest()->GetReadySuggest().has_value(), !row.marked);
        // The rows use the same game id and preferences outlive a restart. Without this, the mark
        // left by the first row would keep the second from having a game to show.
        w.world.prefs().deleteAll();
    }
}

TEST_F(SuggestPopupTest, WithNoGameThePopupHidesAndItsButtonsDoNothingHarmful) {
    SManager& sdk = start({{"pairs", "image", "", "Textures/Suggest/bubble_pairs"}});
    sdk.ShowSuggestPopup();
    SuggestPopup& p = *popup();
    p.Hide();
    // The game is taken away by hand after hiding, so the calls below cannot fall back on the one
    // shown before. Show then gets an empty value and a value of the wrong type, and both must
    // leave the popup hidden.
    p.app.reset();
    journal().clear();
    p.Show({});
    EXPECT_TRUE(p.IsHide());
    p.Show(std::any(42));
    EXPECT_TRUE(p.IsHide());
    EXPECT_EQ(journal(), Lines{}) << "no show event without a game";
    // The handlers are called directly, as a hidden popup has no button to press. The single sound
    // belongs to close; the other two return without even a sound when there is no game.
    p.OnButtonClose();
    p.OnButtonPlay();
    p.OnButtonOke();
    EXPECT_TRUE(p.IsHide());
    EXPECT_EQ(journal(), Lines{"sound button"}) << "close plays its sound; nothing is recorded or opened";
}

}  // namespace
}  // namespace InHouseSDK::test
