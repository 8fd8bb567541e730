/*
 * Drives RecordingAudio through the players it creates and compares its event list with what each
 * call should have added. Clips are loaded to ids, players act on those ids, and each action that
 * changes something leaves an event with the player's number, the clip path, the kind and the
 * volume. Calls that change nothing leave no event. The last two tests cover clips that cannot be
 * loaded and a player that outlives its service.
 */
#include <gtest/gtest.h>

#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Log.h"

namespace tr {
namespace {

using Kind = AudioEventKind;
using Events = std::vector<AudioEvent>;

class Recording : public ::testing::Test {
  protected:
    // With false as the second option a path loads although the folder does not exist;
    // RecordingFiles passes true and gets an invalid id instead.
    RecordingAudio audio{RecordingAudio::Options{"/nonexistent", false}};
};

TEST_F(Recording, WritesDownPlaysOneShotsAndStops) {
    ClipId music = audio.loadClip("Sounds/music");
    ClipId click = audio.loadClip("Sounds/click");
    ASSERT_TRUE(music.valid());
    EXPECT_EQ(audio.loadClip("Sounds/music"), music);
    EXPECT_EQ(audio.clipPath(click), "Sounds/click");
    auto a = audio.createPlayer();
    auto b = audio.createPlayer();
    a->setClip(music);
    a->setLoop(true);
    a->setVolume(0.5f);
    a->play();
    EXPECT_TRUE(a->isPlaying());
    b->setVolume(0.8f);
    // The event carries the product of both volumes: 0.8 * 0.5 = 0.4.
    b->playOneShot(click, 0.5f);
    EXPECT_FALSE(b->isPlaying());  // a one-shot is not the player's clip
    a->setVolume(2.0f);            // clamped
    a->stop();
    EXPECT_FALSE(a->isPlaying());
    a->stop();  // already stopped: no event
    // Players are numbered from 1 in order of creation. Each event keeps the volume at the time of
    // its call, so Play has 0.5 and Stop the clamped 1.0.
    EXPECT_EQ(audio.events(), (Events{{1, "Sounds/music", Kind::Play, 0.5f},
                                      {2, "Sounds/click", Kind::OneShot, 0.4f},
                                      {1, "Sounds/music", Kind::Stop, 1.0f}}));
    EXPECT_TRUE(a->loop());
    EXPECT_FLOAT_EQ(a->volume(), 1.0f);
}

TEST_F(Recording, PauseAndResumeFollowTheState) {
    auto p = audio.createPlayer();
    p->setClip(audio.loadClip("Sounds/music"));
    p->pause();   // nothing playing: no event
    p->resume();  // nothing paused: no event
    p->play();
    p->pause();
    EXPECT_FALSE(p->isPlaying());
    // Already paused, so the list below holds a single Pause.
    p->pause();
    p->resume();
    EXPECT_TRUE(p->isPlaying());
    p->setClip(audio.loadClip("Sounds/other"));  // a new clip stops the old one
    EXPECT_FALSE(p->isPlaying());
    std::vector<Kind> kinds;
    for (const AudioEvent& e : audio.events())
        kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Play, Kind::Pause, Kind::Resume, Kind::Stop}));
    audio.clearEvents();
    EXPECT_TRUE(audio.events().empty());
}

TEST(RecordingFiles, MissingClipIsLoggedOnceAndPlaysNothing) {
    int errors = 0;
    // The sink holds a reference to the local counter, so it must be removed before the test
    // returns.
    int sink = Log::addSink([&](LogLevel level, const std::string&) { errors += level == LogLevel::Error; });
    RecordingAudio audio(RecordingAudio::Options{"/nonexistent", true});
    ClipId missing = audio.loadClip("Sounds/none");
    EXPECT_FALSE(missing.valid());
    EXPECT_FALSE(audio.loadClip("Sounds/none").valid());
    EXPECT_FALSE(audio.loadClip("").valid());
    Log::removeSink(sink);
    EXPECT_EQ(errors, 2);  // once for the path, once for the empty one
    auto p = audio.createPlayer();
    p->setClip(missing);
    p->play();
    p->playOneShot(missing);
    p->stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(audio.events().empty());
    EXPECT_EQ(audio.clipPath(missing), "");
}

TEST(RecordingLifetime, PlayerOutlivingTheServiceDoesNothing) {
    std::unique_ptr<AudioPlayer> p;
    {
        RecordingAudio audio(RecordingAudio::Options{"", false});
        p = audio.createPlayer();
        p->setClip(audio.loadClip("Sounds/music"));
        p->play();
    }
    EXPECT_FALSE(p->isPlaying());
    p->play();
    p->stop();
}

}  // namespace
}  // namespace tr
