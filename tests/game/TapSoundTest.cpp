// Every counted tap sounds in its player's own pitch on the effects player, so four racing players
// are heard as four, the sound switch silences them, and a tap that counts nothing makes no sound.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/AudioManager.h"
#include "game/PopupWorld.h"
#include "platform/audio/RecordingAudio.h"

namespace tap_race {
namespace {

using testing::PopupWorld;

// The tap one-shots played so far, in order: (clip, volume).
std::vector<std::pair<std::string, float>> Taps(PopupWorld& world) {
    // The recorder holds the events in order, so the kind and the path prefix pick the taps out of
    // whatever else was played. The cast is to a reference: a world whose audio is no recorder
    // throws std::bad_cast here instead of giving an empty list.
    std::vector<std::pair<std::string, float>> out;
    for (const tr::AudioEvent& e : dynamic_cast<tr::RecordingAudio&>(world.engine.audio()).events())
        if (e.kind == tr::AudioEventKind::OneShot && e.clip.starts_with("Audios/sound_tap_"))
            out.emplace_back(e.clip, e.volume);
    return out;
}

struct PitchCase {
    int players;
    std::vector<std::string> clips;  // zone A's first
};

class TapPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(TapPitch, EachZoneSoundsItsPlayersOwnPitch) {
    const PitchCase& c = GetParam();
    // A world of its own for each case, so no tap of an earlier case is in the record.
    PopupWorld world(PopupWorld::NotFirstStart);
    world.startMatch(c.players, 15);
    // Far enough for taps to count; at 1.0 the match is still at READY, as a test below relies on.
    world.runTo(3.6);
    // One tap at a time with two frames after it, so the record follows the zone order: with 3
    // players zones 0, 1, 2 give sound_tap_1, sound_tap_2, sound_tap_3.
    for (int zone = 0; zone < c.players; ++zone) {
        world.tapZone(zone);
        world.step(2);
    }
    std::vector<std::pair<std::string, float>> expected;
    for (const std::string& clip : c.clips)
        expected.emplace_back(clip, 1.0f);
    EXPECT_EQ(Taps(world), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, TapPitch,
    ::testing::Values(PitchCase{2, {"Audios/sound_tap_1", "Audios/sound_tap_2"}},
                      PitchCase{3, {"Audios/sound_tap_1", "Audios/sound_tap_2", "Audios/sound_tap_3"}},
                      PitchCase{4,
                                {"Audios/sound_tap_1", "Audios/sound_tap_2", "Audios/sound_tap_3",
                                 "Audios/sound_tap_4"}}));

TEST(TapSound, FourFingersInOneFrameSoundFourTimesOncePerCount) {
    PopupWorld world(PopupWorld::NotFirstStart);
    world.startMatch(4, 15);
    world.runTo(3.6);
    // All four taps come before the first step, last zone first, so they share a frame. Only their
    // number is checked afterwards, not their order.
    for (int zone = 3; zone >= 0; --zone)
        world.tapZone(zone);
    world.step(2);
    EXPECT_EQ(Taps(world).size(), 4u);
    for (int zone = 0; zone < 4; ++zone)
        EXPECT_EQ(world.score(zone), 1);
}

TEST(TapSound, OnlyACountedTapSounds) {
    PopupWorld world(PopupWorld::NotFirstStart);
    world.startMatch(2, 15);
    world.runTo(1.0);  // READY: the taps count nothing
    world.tapZone(0);
    world.step(2);
    EXPECT_TRUE(Taps(world).empty());
    world.runTo(3.6);
    // Another zone than the READY tap: had that one sounded late, sound_tap_1 would be in the list
    // too.
    world.tapZone(1);
    world.step(2);
    world.level().TimeOut();
    world.step();
    world.tapZone(1);  // after the end
    world.step(2);
    EXPECT_EQ(Taps(world), (std::vector<std::pair<std::string, float>>{{"Audios/sound_tap_2", 1.0f}}));
}

TEST(TapSound, TheSoundSwitchSilencesTheTaps) {
    PopupWorld world(PopupWorld::NotFirstStart);
    // The call flips the state, so the sound has to be on at this point for it to end up off.
    AudioManager::Instance()->SwitchSoundState();  // off, and stored
    world.startMatch(2, 15);
    world.runTo(3.6);
    world.tapZone(0);
    world.step(2);
    // A silenced tap is still played and recorded, at volume 0; an empty list would fail here.
    EXPECT_EQ(Taps(world), (std::vector<std::pair<std::string, float>>{{"Audios/sound_tap_1", 0.0f}}));
}

TEST(TapSound, PlayersPastTheFourthTakeThePitchesAgainFromTheFirst) {
    // The id wraps round four pitches in both directions: 4 is back at the first, and -1 lands on
    // the fourth, where a bare % 4 would leave -1.
    const std::pair<int, const char*> table[] = {{0, "Audios/sound_tap_1"},
                                                 {3, "Audios/sound_tap_4"},
                                                 {4, "Audios/sound_tap_1"},
                                                 {-1, "Audios/sound_tap_4"}};
    for (auto [id, path] : table)
        EXPECT_EQ(AudioManager::TapPath(id), path) << id;
}

}  // namespace
}  // namespace tap_race
