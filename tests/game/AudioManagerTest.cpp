/*
 * Runs the game's audio manager on an engine whose audio backend records what is played, then
 * reads back clips, volumes, stored preferences and track order. AudioRun owns the engine and
 * installs the backend. Preferences that a test wants in force at the start must be written before
 * start(), which reads them during Init and then steps one frame so that the first track begins.
 * After that, time advances by engine steps, so long stretches of the music rotation replay
 * identically for a given seed. Ad events arrive over the listener bus, and two of the UI tests
 * set static hooks that they clear at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TempDir.h"
#include "foundation/bus/SListenerManager.h"
#include "foundation/log/SLogger.h"
#include "game/AudioManager.h"
#include "game/GameComponents.h"
#include "game/UiSounds.h"
#include "platform/assets/PlatformComponents.h"
#include "platform/assets/Templates.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/StoredPrefs.h"
#include "platform/ui/Button.h"
#include "sdk/core/SAudioHook.h"
#include "sdk/core/SConstant.h"
#include "ui/UIScaleButton.h"

namespace tap_race {
namespace {

using InHouseSDK::SListenerManager;
using InHouseSDK::SListenType;
using tr::AudioEvent;
using Kind = tr::AudioEventKind;

constexpr const char* kSound = InHouseSDK::SConstant::PLAY_PREF_SOUND;
constexpr const char* kMusic = InHouseSDK::SConstant::PLAY_PREF_MUSIC;

// The recording backend, plus a count of clip loads per path (to see the effects being reloaded).
class CountingAudio final : public tr::Audio {
  public:
    explicit CountingAudio(tr::RecordingAudio::Options options) : inner(std::move(options)) {}
    tr::ClipId loadClip(const std::string& path) override {
        // The count goes up before the load is attempted, so a clip whose file is missing is
        // counted as well. The tests on missing files depend on this.
        ++loads[path];
        return inner.loadClip(path);
    }
    std::string clipPath(tr::ClipId clip) const override { return inner.clipPath(clip); }
    std::unique_ptr<tr::AudioPlayer> createPlayer() override { return inner.createPlayer(); }

    tr::RecordingAudio inner;
    std::map<std::string, int> loads;
};

// One run of the game's audio on a headless engine: the manager made, initialised, past its first frame.
struct AudioRun {
    explicit AudioRun(std::uint64_t seed = 1, std::string assetsDir = TR_ASSETS_DIR,
                      std::unique_ptr<tr::Prefs> prefs = nullptr)
        : engine(tr::EngineSettings{.seed = seed}) {
        auto counting =
            std::make_unique<CountingAudio>(tr::RecordingAudio::Options{std::move(assetsDir), true});
        // The raw pointer is taken before ownership moves to the engine and is valid as long as
        // the engine lives. The backend and any given preferences are installed here, ahead of
        // start(), because the manager loads its clips and reads its volumes while it initialises.
        audio = counting.get();
        engine.setAudio(std::move(counting));
        if (prefs) engine.setPrefs(std::move(prefs));
    }

    AudioManager& start() {
        manager = AudioManager::Instance();
        manager->Init(false);
        engine.step();
        return *manager;
    }
    void run(double seconds) {
        // The quotient is rounded, because a floating-point result just below a whole number would
        // lose a frame if it were truncated. Over a run of several hundred seconds the tests place
        // their checks close to a track change.
        for (long i = std::lround(seconds / tr::Engine::kFixedStep); i > 0; --i)
            engine.step();
    }
    std::vector<AudioEvent> events(Kind kind, const std::string& pathPrefix) const {
        std::vector<AudioEvent> out;
        // An empty prefix matches any clip, which the tests use to ask for one-shots of whatever
        // kind.
        for (const AudioEvent& e : audio->inner.events())
            if (e.kind == kind && e.clip.starts_with(pathPrefix)) out.push_back(e);
        return out;
    }
    // Track numbers in the order they started.
    std::vector<int> tracksPlayed() const {
        std::vector<int> out;
        for (const AudioEvent& e : events(Kind::Play, "Audios/music_"))
            out.push_back(std::stoi(e.clip.substr(std::string("Audios/music_").size())));
        return out;
    }
    float soundVolume() const { return manager->SoundAudioSource->player().volume(); }
    float musicVolume() const { return manager->MusicdAudioSource->player().volume(); }
    bool musicPlaying() const { return manager->MusicdAudioSource->player().isPlaying(); }
    // The stored volume; none when absent or not a float.
    std::optional<float> stored(const char* key) {
        // Volumes are not negative, so -1 can serve as the mark for "no float here". A stored 0 is
        // a real value and must come back as 0, not as absent.
        float value = engine.prefs().getFloat(key, -1.0f);
        return value < 0 ? std::nullopt : std::optional<float>(value);
    }

    tr::Engine engine;
    CountingAudio* audio = nullptr;
    AudioManager* manager = nullptr;
};

// A folder of empty stand-in clip files, removed afterwards.
struct ClipFolder {
    // The path member is initialised before this body runs, so the temporary folder is there to be
    // filled. Empty files are enough, since the tests need a clip to be present or absent and do
    // not need it to sound.
    explicit ClipFolder(const std::vector<std::string>& names) {
        std::filesystem::create_directories(path / "Audios");
        for (const std::string& n : names)
            std::ofstream(path / "Audios" / (n + ".wav"));
    }
    tr::TempDir path{"tr-clips"};
};

TEST(AudioManagerClips, EachEffectHasItsClipAndTheRewardBoxNone) {
    AudioRun run;
    AudioManager& audio = run.start();
    // A sound with no clip yields an id whose path is the empty string. This holds for the reward
    // box and also for numbers outside the named sounds, 7 and -1, which must be answered without
    // failing.
    const std::vector<std::pair<SoundGame, std::string>> table = {
        {SoundGame::Sound_Button, "Audios/sound_clickbutton"},
        {SoundGame::Sound_GetReward, "Audios/sound_getreward"},
        {SoundGame::Sound_Count, "Audios/sound_count"},
        {SoundGame::Sound_Unbox_Reward, ""},
        {SoundGame::Sound_Over, "Audios/sound_over"},
        {SoundGame::Sound_Tutorial, "Audios/sound_tutorial"},
        {SoundGame::Sound_Notify, "Audios/sound_notify"},
        {SoundGame(7), ""},
        {SoundGame(-1), ""},
    };
    for (const auto& [sound, path] : table) {
        SCOPED_TRACE(SoundGameName(sound));
        EXPECT_EQ(run.audio->clipPath(audio.GetSound(sound, 0)), path);
    }
    EXPECT_EQ(SoundGameName(SoundGame(7)), "7");
}

TEST(AudioManagerClips, AnEffectPlaysOnceOverWhateverPlaysAtTheEffectsVolume) {
    AudioRun run;
    AudioManager& audio = run.start();
    audio.PlaySound(SoundGame::Sound_Count, 0);
    audio.PlaySound(SoundGame::Sound_Count, 0);
    audio.MuteSound(false);
    audio.PlaySound(SoundGame::Sound_Over, 0);  // muted: it still plays, at volume 0
    EXPECT_EQ(run.events(Kind::OneShot, "Audios/sound_"),
              (std::vector<AudioEvent>{{2, "Audios/sound_count", Kind::OneShot, 1.0f},
                                       {2, "Audios/sound_count", Kind::OneShot, 1.0f},
                                       {2, "Audios/sound_over", Kind::OneShot, 0.0f}}));
    EXPECT_TRUE(run.musicPlaying());  // the effects never touch the music
}

TEST(AudioManagerClips, TheRewardBoxPlaysNothingReportsItAndReloadsTheClips) {
    AudioRun run;
    AudioManager& audio = run.start();
    std::vector<std::string> lines;
    // Log lines are collected through a subscription that refers to a local vector, so it is
    // cancelled right after the one call under test. The channel filter keeps unrelated lines from
    // upsetting the count of one.
    int id = InHouseSDK::SLogger::OnLog().Subscribe(
        [&](InHouseSDK::Channel channel, InHouseSDK::Priority, const std::string& text) {
            if (channel == InHouseSDK::Channel::InHouseSDK) lines.push_back(text);
        });
    // The count is compared with its value before the call, whatever the start has already loaded.
    // A clip other than the one asked for is watched, which shows that a miss reloads the other
    // effects too.
    int loadsBefore = run.audio->loads["Audios/sound_over"];
    audio.PlaySound(SoundGame::Sound_Unbox_Reward, 0);
    InHouseSDK::SLogger::OnLog().Unsubscribe(id);

    EXPECT_TRUE(run.events(Kind::OneShot, "").empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Sound_Unbox_Reward not found !!!"), std::string::npos) << lines[0];
    EXPECT_EQ(run.audio->loads["Audios/sound_over"], loadsBefore + 1);
}

TEST(AudioManagerClips, AMissingEffectFileIsReportedAndTheOthersStillPlay) {
    ClipFolder folder({"sound_clickbutton", "music_1", "music_2", "music_3"});
    AudioRun run(1, folder.path.string());
    AudioManager& audio = run.start();
    // The missing effect is played first, so the button sound that follows also shows that the
    // reload after a miss leaves the available clips usable.
    audio.PlaySound(SoundGame::Sound_Notify, 0);
    audio.PlaySound(SoundGame::Sound_Button, 0);
    EXPECT_EQ(run.events(Kind::OneShot, "Audios/sound_"),
              (std::vector<AudioEvent>{{2, "Audios/sound_clickbutton", Kind::OneShot, 1.0f}}));
    EXPECT_EQ(run.audio->loads["Audios/sound_notify"], 2);  // at start and after the miss
}

TEST(AudioManagerClips, AMissingTapFileStaysQuietWithoutReloadingAtEveryTap) {
    ClipFolder folder({"sound_tap_2", "music_1", "music_2", "music_3"});
    AudioRun run(1, folder.path.string());
    AudioManager& audio = run.start();
    // playTap counts from 0 and the files from 1, so index 0 asks for the absent sound_tap_1 and
    // index 1 for sound_tap_2. Three rounds give three one-shots from the file that exists. Unlike
    // PlaySound, a miss here must not trigger a reload, since taps come often.
    for (int i = 0; i < 3; ++i) {
        audio.playTap(0);
        audio.playTap(1);
    }
    EXPECT_EQ(run.events(Kind::OneShot, "Audios/sound_tap_").size(), 3u);
    EXPECT_EQ(run.audio->loads["Audios/sound_tap_1"], 1) << "loaded once, at start";
}

TEST(AudioManagerVolumes, StartFromTheStoreWithDefaultsForAbsentOrNonFloatValues) {
    struct Case {
        const char* name;
        std::function<void(tr::Prefs&)> store;
        float sound, music;                             // the players' volumes after initialisation
        std::optional<float> storedSound, storedMusic;  // as floats afterwards (none: not a float)
    };
    const std::vector<Case> cases = {
        {"fresh install", [](tr::Prefs&) {}, 1.0f, 0.5f, 1.0f, 0.5f},
        {"both off",
         [](tr::Prefs& p) {
             p.setFloat(kSound, 0);
             p.setFloat(kMusic, 0);
         },
         0.0f, 0.0f, 0.0f, 0.0f},
        {"music off only",
         [](tr::Prefs& p) {
             p.setFloat(kSound, 1);
             p.setFloat(kMusic, 0);
         },
         1.0f, 0.0f, 1.0f, 0.0f},
        // An integer where a float belongs reads as the default and is left as it is.
        {"integer sound",
         [](tr::Prefs& p) {
             p.setInt(kSound, 0);
             p.setFloat(kMusic, 0);
         },
         1.0f, 0.0f, std::nullopt, 0.0f},
        {"text music",
         [](tr::Prefs& p) {
             p.setFloat(kSound, 0);
             p.setString(kMusic, "off");
         },
         0.0f, 0.5f, 0.0f, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioRun run;
        // The case fills the store before start(), because the volumes are read during
        // initialisation. A fresh run per case keeps one case's values out of the next.
        c.store(run.engine.prefs());
        run.start();
        EXPECT_FLOAT_EQ(run.soundVolume(), c.sound);
        EXPECT_FLOAT_EQ(run.musicVolume(), c.music);
        EXPECT_EQ(run.stored(kSound), c.storedSound);
        EXPECT_EQ(run.stored(kMusic), c.storedMusic);
        // Both keys exist after the start in any case: absent ones were filled with the defaults
        // 1.0 and 0.5, and values of another type were left in place.
        EXPECT_TRUE(run.engine.prefs().hasKey(kSound));
        EXPECT_TRUE(run.engine.prefs().hasKey(kMusic));
    }
}

TEST(AudioManagerVolumes, SoundSwitchedOffStaysOffAfterARestart) {
    // The folder outlives both runs and carries the preferences between them. The first run sits
    // in its own block, so its engine is destroyed before the second one opens the same store.
    ClipFolder data({});
    {
        AudioRun run(1, TR_ASSETS_DIR, tr::testing_prefs::openStoredPrefs(data.path));
        run.start().SwitchSoundState();
        EXPECT_FLOAT_EQ(run.soundVolume(), 0.0f);
    }
    AudioRun again(1, TR_ASSETS_DIR, tr::testing_prefs::openStoredPrefs(data.path));
    again.start();
    EXPECT_FLOAT_EQ(again.soundVolume(), 0.0f);
    EXPECT_FLOAT_EQ(again.musicVolume(), 0.5f);
    EXPECT_EQ(again.stored(kSound), 0.0f);
}

// The general switch turns everything off only when both players are audible; if either is muted
// it turns both on. From sound 1.0 and music 0.0 it therefore ends at 1.0 and 0.5, not at silence.
// The single switches change their own player and leave the other one and its stored value alone.
// Unmuting goes to the fixed levels 1.0 and 0.5.
TEST(AudioManagerVolumes, MuteUnmuteAndSwitchesSetThePlayersAndTheStore) {
    using Op = void (AudioManager::*)();
    struct Case {
        const char* name;
        float startSound, startMusic;  // stored before the start
        Op op;
        float sound, music;  // players and store afterwards
    };
    const std::vector<Case> cases = {
        {"Mute", 1.0f, 0.5f, &AudioManager::Mute, 0.0f, 0.0f},
        {"Unmute", 0.0f, 0.0f, &AudioManager::Unmute, 1.0f, 0.5f},
        {"SwitchState when on", 1.0f, 0.5f, &AudioManager::SwitchState, 0.0f, 0.0f},
        {"SwitchState with only music muted", 1.0f, 0.0f, &AudioManager::SwitchState, 1.0f, 0.5f},
        {"SwitchState with only sound muted", 0.0f, 0.5f, &AudioManager::SwitchState, 1.0f, 0.5f},
        {"SwitchSoundState on", 1.0f, 0.0f, &AudioManager::SwitchSoundState, 0.0f, 0.0f},
        {"SwitchSoundState off", 0.0f, 0.5f, &AudioManager::SwitchSoundState, 1.0f, 0.5f},
        {"SwitchMusicState on", 0.0f, 0.5f, &AudioManager::SwitchMusicState, 0.0f, 0.0f},
        {"SwitchMusicState off", 1.0f, 0.0f, &AudioManager::SwitchMusicState, 1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioRun run;
        run.engine.prefs().setFloat(kSound, c.startSound);
        run.engine.prefs().setFloat(kMusic, c.startMusic);
        AudioManager& audio = run.start();
        (audio.*c.op)();
        EXPECT_FLOAT_EQ(run.soundVolume(), c.sound);
        EXPECT_FLOAT_EQ(run.musicVolume(), c.music);
        EXPECT_EQ(run.stored(kSound), c.sound);
        EXPECT_EQ(run.stored(kMusic), c.music);
        EXPECT_EQ(audio.IsSoundMuted(), c.sound == 0.0f);
        EXPECT_EQ(audio.IsMusicMuted(), c.music == 0.0f);
        // Being muted as a whole means that at least one of the two is at zero, which is the
        // condition the general switch acts on.
        EXPECT_EQ(audio.IsMuted(), c.sound == 0.0f || c.music == 0.0f);
    }
}

TEST(AudioManagerVolumes, WithoutSavingOnlyThePlayersChange) {
    AudioRun run;
    AudioManager& audio = run.start();
    audio.MuteSound(false);
    audio.MuteMusic(false);
    EXPECT_TRUE(audio.IsMuted());
    EXPECT_EQ(run.stored(kSound), 1.0f);
    EXPECT_EQ(run.stored(kMusic), 0.5f);
    // This field is the level that unmuting the music returns to. Because the call does not save,
    // the player goes to 0.8 while the store stays at 0.5.
    audio.musicVolumn = 0.8f;
    audio.UnmuteMusic(false);
    EXPECT_FLOAT_EQ(run.musicVolume(), 0.8f);
    EXPECT_EQ(run.stored(kMusic), 0.5f);
}

TEST(AudioManagerMusic, ACycleIs150SecondsOfATrackThenAFadeAndSilence) {
    AudioRun run;
    run.start();
    ASSERT_EQ(run.tracksPlayed().size(), 1u);
    struct Moment {
        double at;  // seconds after the first frame
        float minVolume, maxVolume;
        bool playing;
        size_t tracks;
    };
    // A cycle lasts 150 + 5 + 5 = 160 seconds: full volume until 150, a fade until 155, then
    // silence until the next track at 160. The third track thus starts at 320. The moments lie 0.1
    // seconds or more to either side of a change, so the result does not hang on the exact frame
    // in which it happens.
    const std::vector<Moment> timeline = {
        {149.9, 0.5f, 0.5f, true, 1},  {152.5, 0.01f, 0.49f, true, 1}, {154.9, 0.0f, 0.05f, true, 1},
        {155.1, 0.0f, 0.0f, false, 1}, {159.9, 0.0f, 0.0f, false, 1},  {160.1, 0.5f, 0.5f, true, 2},
        {309.9, 0.5f, 0.5f, true, 2},  {315.1, 0.0f, 0.0f, false, 2},  {320.1, 0.5f, 0.5f, true, 3},
    };
    double now = 0;
    for (const Moment& m : timeline) {
        SCOPED_TRACE(m.at);
        // run() takes a duration and the table holds absolute times, so just the difference from
        // the previous moment is stepped.
        run.run(m.at - now);
        now = m.at;
        EXPECT_GE(run.musicVolume(), m.minVolume);
        EXPECT_LE(run.musicVolume(), m.maxVolume);
        EXPECT_EQ(run.musicPlaying(), m.playing);
        EXPECT_EQ(run.tracksPlayed().size(), m.tracks);
    }
    for (const AudioEvent& e : run.events(Kind::Play, "Audios/music_"))
        EXPECT_FLOAT_EQ(e.volume, 0.5f);
    // Looping lets a clip shorter than 150 seconds fill its part of the cycle.
    EXPECT_TRUE(run.manager->MusicdAudioSource->player().loop());
}

TEST(AudioManagerMusic, EveryPassPlaysEachTrackOnceInShuffledOrder) {
    std::set<std::vector<int>> firstPasses;
    for (std::uint64_t seed : {1, 2, 3, 4}) {
        SCOPED_TRACE(seed);
        AudioRun run(seed);
        run.start();
        // Tracks start at 0, 160, 320, 480, 640 and 800 seconds, so 801 seconds are enough for the
        // sixth to have started.
        run.run(5 * 160.0 + 1);  // six tracks: two passes
        std::vector<int> played = run.tracksPlayed();
        ASSERT_EQ(played.size(), 6u);
        for (size_t pass = 0; pass < 2; ++pass) {
            // The set drops duplicates, so three different numbers among three plays mean that no
            // track was repeated within the pass.
            std::set<int> tracks(played.begin() + 3 * pass, played.begin() + 3 * pass + 3);
            EXPECT_EQ(tracks, (std::set<int>{1, 2, 3}));
        }
        firstPasses.insert({played.begin(), played.begin() + 3});
    }
    EXPECT_GT(firstPasses.size(), 1u);  // the engine's seed decides the order
}

TEST(AudioManagerMusic, AMissingTrackIsSkippedAndLeavesASilentCycle) {
    ClipFolder folder({"sound_clickbutton", "music_1", "music_3"});
    AudioRun run(1, folder.path.string());
    run.start();
    // After 321 seconds three cycles have begun, at 0, 160 and 320, but just two of them had a
    // file to play. The cycle of the missing track keeps its full length. Another 480 seconds
    // bring three more cycles and again two plays, four in total.
    run.run(2 * 160.0 + 1);
    std::vector<int> played = run.tracksPlayed();
    EXPECT_EQ(std::set<int>(played.begin(), played.end()), (std::set<int>{1, 3}));
    EXPECT_EQ(played.size(), 2u);
    run.run(3 * 160.0);  // the next pass goes on as before
    EXPECT_EQ(run.tracksPlayed().size(), 4u);
}

TEST(AudioManagerMusic, MutedMusicStartsEachTrackSilentAndUnmutingRestoresItAtOnce) {
    AudioRun run;
    run.engine.prefs().setFloat(kSound, 1.0f);
    run.engine.prefs().setFloat(kMusic, 0.0f);
    AudioManager& audio = run.start();
    // The second track starts at 160 seconds while the music is still muted, so both recorded
    // starts must carry volume 0. The unmute comes at 170.5, in the middle of that track, and the
    // third start at 320 must then be heard at 0.5.
    run.run(160.5);
    std::vector<AudioEvent> plays = run.events(Kind::Play, "Audios/music_");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.0f);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.0f);
    run.run(10);
    audio.UnmuteMusic(true);
    EXPECT_FLOAT_EQ(run.musicVolume(), 0.5f);
    run.run(160);
    EXPECT_FLOAT_EQ(run.events(Kind::Play, "Audios/music_").back().volume, 0.5f);
}

TEST(AudioManagerMusic, StopMusicWaitsForTheNextCycleAndStopAllMusicsEndsTheRotation) {
    AudioRun run;
    AudioManager& audio = run.start();
    run.run(10);
    audio.StopMusic();
    EXPECT_FALSE(run.musicPlaying());
    // Stopping the music at 10 seconds silences the current track but leaves the rotation's clock
    // running. At 161 seconds the next track has started on the old schedule.
    run.run(151);
    EXPECT_TRUE(run.musicPlaying());
    EXPECT_EQ(run.tracksPlayed().size(), 2u);

    audio.StopAllMusics();
    EXPECT_FALSE(run.musicPlaying());
    // This is longer than two full cycles, so a rotation still running would have started another
    // track.
    run.run(400);
    EXPECT_EQ(run.tracksPlayed().size(), 2u);
    EXPECT_FALSE(run.engine.tweens().isTweening(audio.MusicTweenId()));

    // The restarted rotation begins its track in the following frame, hence the step before the
    // checks.
    audio.PlayMusicSequence();
    run.engine.step();
    EXPECT_TRUE(run.musicPlaying());
    EXPECT_EQ(run.tracksPlayed().size(), 3u);
}

TEST(AudioManagerMusic, RestartingTheRotationReplacesTheOldOne) {
    AudioRun run;
    AudioManager& audio = run.start();
    run.run(100);
    audio.PlayMusicSequence();
    // On the old clock this is second 160, after a fade and with another track due. On the new one
    // it is second 60, at full volume. Two starts and a single tween show that the old rotation
    // was cancelled and does not run beside the new one.
    run.run(60);  // the first cycle would have faded by now
    EXPECT_FLOAT_EQ(run.musicVolume(), 0.5f);
    EXPECT_EQ(run.tracksPlayed().size(), 2u);
    EXPECT_EQ(run.engine.tweens().count(), 1);
}

TEST(AudioManagerVolumes, AForcedSecondInitKeepsItsPlayersAndRereadsTheStore) {
    AudioRun run;
    AudioManager& audio = run.start();
    tr::SoundEmitter* music = audio.MusicdAudioSource.get();
    run.engine.prefs().setFloat(kMusic, 0.0f);
    // The forced init runs the setup again on a manager that already has its two players. It must
    // reuse them, or a second pair would be added to the object and the first would go on playing
    // out of reach.
    audio.Init(true);
    EXPECT_EQ(audio.MusicdAudioSource.get(), music);
    EXPECT_EQ(audio.gameObject().getComponents<tr::SoundEmitter>().size(), 2u);
    EXPECT_FLOAT_EQ(run.musicVolume(), 0.0f);
}

TEST(AudioManagerMusic, PauseAndResumeReachTheMusic) {
    AudioRun run;
    AudioManager& audio = run.start();
    audio.PauseAll();
    EXPECT_FALSE(run.musicPlaying());
    audio.ResumeAll();
    EXPECT_TRUE(run.musicPlaying());
    audio.StopAll();
    EXPECT_FALSE(run.musicPlaying());
    std::vector<Kind> kinds;
    for (const AudioEvent& e : run.audio->inner.events())
        kinds.push_back(e.kind);
    // The list is compared whole, so it also shows that the idle effects player adds no events of
    // its own.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Play, Kind::Pause, Kind::Resume, Kind::Stop}));
}

// Each full-screen ad's show and close events.
const std::vector<std::pair<SListenType, SListenType>> kFullScreenAds = {
    {SListenType::ADS_INTERSITITIAL_SHOW, SListenType::ADS_INTERSITITIAL_CLOSE},
    {SListenType::ADS_VIDEO_SHOWING, SListenType::ADS_VIDEO_CLOSED},
};

TEST(AudioManagerAds, AFullScreenAdSilencesBothPlayersAndItsCloseRestoresTheStoredVolumes) {
    for (const auto& [show, close] : kFullScreenAds) {
        SCOPED_TRACE(int(show));
        AudioRun run;
        AudioManager& audio = run.start();
        SListenerManager& bus = *SListenerManager::Instance();
        bus.Broadcast(show);
        EXPECT_FLOAT_EQ(run.soundVolume(), 0.0f);
        EXPECT_FLOAT_EQ(run.musicVolume(), 0.0f);
        EXPECT_TRUE(run.musicPlaying());  // silenced, not paused
        EXPECT_TRUE(audio.IsMuted());
        EXPECT_EQ(run.stored(kSound), 1.0f);
        EXPECT_EQ(run.stored(kMusic), 0.5f);
        bus.Broadcast(close);
        EXPECT_FLOAT_EQ(run.soundVolume(), 1.0f);
        EXPECT_FLOAT_EQ(run.musicVolume(), 0.5f);

        bus.Broadcast(show);
        // The ad's own silence is not saved, so the close can take its volumes from the store. A
        // choice saved while the ad is up therefore wins over the level from before it: sound
        // stays at 0 and music returns to 0.5.
        audio.MuteSound(true);  // saved during the ad: still off after it
        bus.Broadcast(close);
        EXPECT_FLOAT_EQ(run.soundVolume(), 0.0f);
        EXPECT_FLOAT_EQ(run.musicVolume(), 0.5f);
    }
}

TEST(AudioManagerAds, TheSilenceHoldsForATrackThatStartsDuringTheAd) {
    for (const auto& [show, close] : kFullScreenAds) {
        SCOPED_TRACE(int(show));
        AudioRun run;
        run.start();
        const double cycle =
            AudioManager::kTrackSeconds + AudioManager::kFadeSeconds + AudioManager::kSilenceSeconds;
        // This is second 158 of a 160-second cycle. The three seconds that follow cross the start
        // of the second track, which would come in at 0.5 if starting a track ignored the silence.
        run.run(cycle - 2);  // in the silence between two tracks
        SListenerManager::Instance()->Broadcast(show);
        run.run(3);
        ASSERT_EQ(run.tracksPlayed().size(), 2u) << "the next track has started";
        EXPECT_TRUE(run.musicPlaying());
        EXPECT_FLOAT_EQ(run.musicVolume(), 0.0f);
        SListenerManager::Instance()->Broadcast(close);
        EXPECT_FLOAT_EQ(run.musicVolume(), 0.5f);
        run.run(cycle);
        EXPECT_FLOAT_EQ(run.musicVolume(), 0.5f) << "the track after the ad plays out loud";
    }
}

TEST(AudioManagerAds, SwitchingDuringAnAdTurnsEverythingOnAndStoresIt) {
    AudioRun run;
    AudioManager& audio = run.start();
    SListenerManager::Instance()->Broadcast(SListenType::ADS_INTERSITITIAL_SHOW);
    // The switch goes by the players' present volumes, which the ad has set to 0, and not by the
    // store, which still says on. It therefore unmutes at once, before the ad has closed.
    audio.SwitchState();
    EXPECT_FLOAT_EQ(run.soundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(run.musicVolume(), 0.5f);
    EXPECT_EQ(run.stored(kSound), 1.0f);
    EXPECT_EQ(run.stored(kMusic), 0.5f);
}

TEST(AudioManagerAds, OtherAdEventsLeaveTheVolumesAlone) {
    AudioRun run;
    run.start();
    // These events also belong to ads, and they are sent with a value. Only the show and close
    // events may move the volumes.
    for (SListenType kind : {SListenType::ADS_BANNER_LOADED, SListenType::ADS_VIDEO_FAILED,
                             SListenType::ADS_VIDEO_FINISHED, SListenType::ADS_VIDEO_REWARDED})
        SListenerManager::Instance()->Broadcast(kind, true);
    EXPECT_FLOAT_EQ(run.soundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(run.musicVolume(), 0.5f);
}

TEST(AudioManagerUi, ButtonClicksSoundOnceTheAudioIsSetUp) {
    AudioRun run;
    connectUiSounds();
    const UIScaleButton::ClickSound& click = UIScaleButton::GetClickSound();
    ASSERT_TRUE(click);
    AudioManager& audio = *AudioManager::Instance();
    // The hook is connected before the manager is initialised, so a click at this point has to be
    // harmless and leave no one-shot.
    click();  // not initialised yet: nothing to play through
    EXPECT_TRUE(run.events(Kind::OneShot, "").empty());
    audio.Init(false);
    click();
    EXPECT_EQ(run.events(Kind::OneShot, ""),
              (std::vector<AudioEvent>{{2, "Audios/sound_clickbutton", Kind::OneShot, 1.0f}}));
    // The click sound belongs to the class and not to the engine. Left in place, it would still be
    // connected when later tests press buttons.
    UIScaleButton::SetClickSound({});
}

TEST(AudioManagerUi, FrameworkClipsHearTheEffectsVolumeWhileItIsOn) {
    AudioRun run;
    connectUiSounds();
    EXPECT_EQ(InHouseSDK::SAudioHook::SoundVolume(), 0.0f) << "silent before the audio is set up";
    AudioManager& audio = run.start();
    EXPECT_EQ(InHouseSDK::SAudioHook::SoundVolume(), 1.0f);
    audio.SwitchSoundState();
    EXPECT_EQ(InHouseSDK::SAudioHook::SoundVolume(), 0.0f) << "the sound switch mutes the clip";
    audio.SwitchSoundState();
    SListenerManager::Instance()->Broadcast(SListenType::ADS_INTERSITITIAL_SHOW);
    EXPECT_EQ(InHouseSDK::SAudioHook::SoundVolume(), 0.0f) << "a full-screen ad silences it too";
    SListenerManager::Instance()->Broadcast(SListenType::ADS_INTERSITITIAL_CLOSE);
    EXPECT_EQ(InHouseSDK::SAudioHook::SoundVolume(), 1.0f);
    // The volume hook is static like the click sound and would outlive this run, so both are
    // cleared.
    InHouseSDK::SAudioHook::EffectsVolume = nullptr;
    UIScaleButton::SetClickSound({});
}

// A designer's settings button bound to the manager's switch, through the real loader.
TEST(AudioManagerUi, ATemplatesButtonReachesTheSwitches) {
    AudioRun run;
    // Component types are looked up by name while the template is built, so both sets must be
    // registered first.
    tr::registerPlatformComponents(run.engine.components());
    registerGameComponents(run.engine.components());
    // The target is a path relative to the button's own object, so "../Audio" goes up to Settings
    // and down to its sibling. The handler is found by its text name, which ties this string to
    // the name the manager is registered under.
    tr::Json settings = tr::Json::parse(R"({"name": "Settings", "children": [
        {"name": "Audio", "components": [{"type": "AudioManager"}]},
        {"name": "Sound", "components": [{"type": "Button",
            "onClick": {"target": "../Audio", "handler": "AudioManager.SwitchSoundState"}}]}]})");
    tr::TemplateResult made = run.engine.templates().instantiate(settings, "Settings");
    ASSERT_TRUE(made) << made.error;
    // The template is instantiated before start(), so the manager's Instance() finds the placed
    // component. In the other order it would already have one of its own, and the button would act
    // on a different object.
    AudioManager& audio = run.start();
    ASSERT_EQ(&audio, made.root->find("Audio")->getComponent<AudioManager>())
        << "the placed one is the manager";
    made.root->find("Sound")->getComponent<tr::Button>()->press();
    EXPECT_TRUE(audio.IsSoundMuted());
    // A press saves the choice as well as muting the player, just as a direct call to the switch
    // does.
    EXPECT_EQ(run.stored(kSound), 0.0f);
}

}  // namespace
}  // namespace tap_race
