/*
 * Plays real clips through MixerAudio on SDL's dummy driver, so no sound card is needed, and
 * checks what players report, which sounds are decoded and what happens when something is missing.
 * The fixture chooses the driver and writes one good and one broken WAV; the music tests use the
 * shipped tracks instead. A test loads a clip, gives it to a player and then drives that player.
 * Some tests also ask SDL_mixer itself about its single music stream, which is shared by the whole
 * process.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TempDir.h"
#include "platform/audio/MixerAudio.h"
#include "platform/engine/Log.h"

namespace tr {
namespace {

namespace fs = std::filesystem;

// Low byte first, as WAV files need on any machine: 0x1234 is written as 34 12.
void put16(std::ofstream& out, std::uint16_t v) {
    out.put(char(v & 0xFF)).put(char(v >> 8));
}
void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, std::uint16_t(v & 0xFFFF));
    put16(out, std::uint16_t(v >> 16));
}

// A mono 16-bit PCM sine.
void writeSine(const fs::path& file, int milliseconds) {
    constexpr int kRate = 22050;
    // Rounded down to whole samples: 250 ms gives 5512 samples, which are 11024 bytes of sound.
    int samples = kRate * milliseconds / 1000;
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    // The size of all that follows this field: 36 bytes of header and then the samples, 11060 for
    // the 250 ms clip. It has to agree with what is written below.
    put32(out, std::uint32_t(36 + samples * 2));
    out.write("WAVEfmt ", 8);
    // The length of the format block, which is the six fields up to "data".
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    // Bytes per second, then below it bytes per sample and bits per sample. For mono 16-bit sound
    // these are 44100, 2 and 16, and they have to agree with each other.
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, std::uint32_t(samples * 2));
    // A 440 Hz tone at about a quarter of full loudness. The value goes through int16 first, so
    // the negative half of the wave keeps its two's complement bits.
    for (int i = 0; i < samples; ++i)
        put16(out, std::uint16_t(std::int16_t(8000 * std::sin(2 * 3.14159265 * 440 * i / kRate))));
}

class Mixer : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before a test makes its MixerAudio, because the driver is chosen when the device is
        // opened.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        fs::create_directories(dir / "Sounds");
        writeSine(dir / "Sounds" / "beep.wav", 250);
        // Begins like a WAV but holds no sound, so the file is found and then fails to load,
        // unlike a missing one.
        std::ofstream(dir / "Sounds" / "broken.wav") << "RIFF nonsense";
    }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
    TempDir dir{"tr-audio"};
};

TEST_F(Mixer, PlaysPausesAndStopsAClipOnTheDummyDevice) {
    MixerAudio audio(dir.string());
    ASSERT_TRUE(audio.deviceOpen());
    ClipId beep = audio.loadClip("Sounds/beep");
    ASSERT_TRUE(beep.valid());
    // A path loaded twice gives the same id.
    EXPECT_EQ(audio.loadClip("Sounds/beep"), beep);
    EXPECT_EQ(audio.clipPath(beep), "Sounds/beep");
    auto player = audio.createPlayer();
    player->setClip(beep);
    player->setLoop(true);  // so it cannot end by itself during the test
    player->setVolume(0.3f);
    player->play();
    EXPECT_TRUE(player->isPlaying());
    player->pause();
    EXPECT_FALSE(player->isPlaying());
    player->resume();
    EXPECT_TRUE(player->isPlaying());
    player->playOneShot(beep, 0.5f);
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    // The volume is the player's own: neither the one-shot's 0.5 nor the stop has changed it.
    EXPECT_FLOAT_EQ(player->volume(), 0.3f);
}

TEST_F(Mixer, ManyPlayersAndOneShotsGetChannels) {
    MixerAudio audio(dir.string());
    ASSERT_TRUE(audio.deviceOpen());
    ClipId beep = audio.loadClip("Sounds/beep");
    std::vector<std::unique_ptr<AudioPlayer>> players;
    // With a loop and a one-shot each, 40 players ask for up to 80 sounds at once, far more than
    // the 8 channels SDL_mixer starts with. The loops must all survive the one-shots.
    for (int i = 0; i < 40; ++i) {
        players.push_back(audio.createPlayer());
        players.back()->setClip(beep);
        players.back()->setLoop(true);
        players.back()->play();
        players.back()->playOneShot(beep);
    }
    for (auto& p : players)
        EXPECT_TRUE(p->isPlaying());
    players.clear();  // players hand their channels back
    auto again = audio.createPlayer();
    again->setClip(beep);
    again->setLoop(true);
    again->play();
    EXPECT_TRUE(again->isPlaying());
}

// The shipped music is MP3, found under its bare clip path like a WAV, and it plays.
TEST_F(Mixer, PlaysTheShippedMp3Music) {
    MixerAudio audio(TR_ASSETS_SOURCE_DIR);
    ASSERT_TRUE(audio.deviceOpen());
    for (const char* track : {"Audios/music_1", "Audios/music_2", "Audios/music_3"}) {
        ClipId music = audio.loadClip(track);
        ASSERT_TRUE(music.valid()) << track;
        auto player = audio.createPlayer();
        player->setClip(music);
        player->setLoop(true);
        player->play();
        EXPECT_TRUE(player->isPlaying()) << track;
        player->stop();
    }
}

// Music streams from its file through the mixer's one music stream, so nothing of it is decoded;
// the player that plays it pauses, resumes, turns and stops it like any clip, and the next track
// on the same player takes its place.
TEST_F(Mixer, ShippedMusicStreamsWithoutBeingDecoded) {
    MixerAudio audio(TR_ASSETS_SOURCE_DIR);
    ASSERT_TRUE(audio.deviceOpen());
    ClipId tap = audio.loadClip("Audios/sound_tap_1");
    // Read once the tap sound is loaded, as the level that must not rise when the tracks are
    // played.
    const std::size_t effects = audio.decodedBytes();
    EXPECT_GT(effects, 0u);
    auto music = audio.createPlayer(), sound = audio.createPlayer();
    music->setLoop(true);
    music->setVolume(0.5f);
    // Ends on track 1 again, to show that a track can come back after others. The player is not
    // stopped in between, so each play has to replace the track before.
    for (int track : {1, 2, 3, 1}) {
        ClipId clip = audio.loadClip("Audios/music_" + std::to_string(track));
        ASSERT_TRUE(clip.valid()) << track;
        music->setClip(clip);
        music->play();
        EXPECT_TRUE(music->isPlaying()) << track;
        // -1 only asks for the volume and changes nothing. Half of SDL_mixer's maximum of 128 is
        // 64.
        EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2) << track;
        // An effect from another player while the music runs; it must neither take over the stream
        // nor add decoded bytes.
        sound->playOneShot(tap);
        music->pause();
        EXPECT_FALSE(music->isPlaying()) << track;
        music->resume();
        EXPECT_TRUE(music->isPlaying()) << track;
    }
    EXPECT_EQ(audio.decodedBytes(), effects) << "no track was decoded";
    music->setVolume(0.25f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
    music->stop();
    EXPECT_FALSE(music->isPlaying());
    // The clip stays set after a stop, so play needs no new setClip.
    music->play();
    EXPECT_TRUE(music->isPlaying());
    music.reset();
    EXPECT_FALSE(Mix_PlayingMusic()) << "a player that goes takes its music with it";
}

// The one stream plays for one player at a time: a second player's music (or a one-shot of a
// track) is decoded and played on a channel, and neither stops the other.
TEST_F(Mixer, MusicOnTwoPlayersAtOnceBothPlay) {
    MixerAudio audio(TR_ASSETS_SOURCE_DIR);
    ASSERT_TRUE(audio.deviceOpen());
    ClipId first = audio.loadClip("Audios/music_1"), second = audio.loadClip("Audios/music_2");
    auto a = audio.createPlayer(), b = audio.createPlayer();
    // Both loop, so neither can end by itself before it is checked.
    for (auto* p : {a.get(), b.get()}) {
        p->setLoop(true);
    }
    a->setClip(first);
    a->play();
    b->setClip(second);
    // The first player holds the stream at this point, which sends this track to a channel.
    b->play();
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_GT(audio.decodedBytes(), 0u) << "the second track was decoded for its channel";
    // Pausing acts on this player's channel only, so the stream plays on.
    b->pause();
    EXPECT_TRUE(a->isPlaying());
    a->stop();
    EXPECT_FALSE(a->isPlaying());
    b->resume();
    EXPECT_TRUE(b->isPlaying()) << "stopping the stream left the channel alone";
    // The first player starts a track as a one-shot and then its own music again, while the second
    // one is still playing.
    a->playOneShot(second);
    a->play();
    EXPECT_TRUE(a->isPlaying());
}

TEST_F(Mixer, MissingOrBrokenClipIsANoOp) {
    MixerAudio audio(dir.string());
    int errors = 0;
    int sink = Log::addSink([&](LogLevel level, const std::string&) { errors += level == LogLevel::Error; });
    ClipId missing = audio.loadClip("Sounds/none");
    ClipId broken = audio.loadClip("Sounds/broken");
    // The second try for the same missing file. It must not log again, which is why two errors are
    // expected from three loads.
    audio.loadClip("Sounds/none");
    Log::removeSink(sink);
    EXPECT_FALSE(missing.valid());
    EXPECT_FALSE(broken.valid());
    EXPECT_EQ(errors, 2);
    auto player = audio.createPlayer();
    // A player accepts an invalid id; play and playOneShot then start nothing, and stop has
    // nothing to end.
    player->setClip(missing);
    player->play();
    player->playOneShot(broken);
    EXPECT_FALSE(player->isPlaying());
    player->stop();
}

TEST_F(Mixer, WithoutADeviceItPlaysSilently) {
    // Replaces the fixture's dummy driver with a name SDL does not know, so the device cannot
    // open. It has to be set before the MixerAudio is made.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    int warnings = 0;
    int sink =
        Log::addSink([&](LogLevel level, const std::string&) { warnings += level == LogLevel::Warning; });
    MixerAudio audio(dir.string());
    Log::removeSink(sink);
    EXPECT_FALSE(audio.deviceOpen());
    // The sink covers only the constructor, so the one warning is about the device and not about a
    // clip.
    EXPECT_EQ(warnings, 1);
    // Even without a device a missing file is told apart from a good one.
    EXPECT_FALSE(audio.loadClip("Sounds/none").valid());
    auto player = audio.createPlayer();
    player->setClip(audio.loadClip("Sounds/beep"));
    player->play();
    // Nothing is heard, but the player still keeps the state it was asked for, so code that waits
    // on isPlaying behaves as it does with sound.
    EXPECT_TRUE(player->isPlaying());
    player->pause();
    EXPECT_FALSE(player->isPlaying());
    player->stop();
}

TEST_F(Mixer, PlayerOutlivingTheServiceDoesNothing) {
    // Declared outside the block, so the player is still there when the service is destroyed.
    std::unique_ptr<AudioPlayer> player;
    {
        MixerAudio audio(dir.string());
        player = audio.createPlayer();
        player->setClip(audio.loadClip("Sounds/beep"));
        player->setLoop(true);
        player->play();
    }
    // The loop would have gone on for ever, so it was the end of the service that stopped it. The
    // calls after this must do nothing and must not reach into the service that is gone.
    EXPECT_FALSE(player->isPlaying());
    player->play();
    player->setVolume(0.5f);
    player->stop();
}

}  // namespace
}  // namespace tr
