#pragma once
// The game's sound: one-shot effects, an endless shuffled rotation of three music tracks, the
// player's sound and music choices as stored volumes, and silence while a full-screen ad shows.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "foundation/bus/Payload.h"
#include "foundation/singleton/SSingleton.h"
#include "game/SoundGame.h"
#include "platform/audio/ClipId.h"
#include "platform/audio/SoundEmitter.h"

namespace tap_race {

class AudioManager : public InHouseSDK::SSingleton<AudioManager> {
  public:
    static constexpr double kTrackSeconds = 150.0;
    static constexpr double kFadeSeconds = 5.0;
    static constexpr double kSilenceSeconds = 5.0;
    static constexpr int kTrackCount = 3;
    // One tap pitch per player, so racing fingers are heard apart.
    static constexpr int kTapPitches = 4;

    // Made at initialisation; empty before.
    tr::Handle<tr::SoundEmitter> MusicdAudioSource;
    tr::Handle<tr::SoundEmitter> SoundAudioSource;
    tr::ClipId sound_button, sound_getreward, sound_count, sound_over, sound_tutorial, sound_notify;
    // "Audios/sound_tap_1" to "_4", for the players A to D.
    std::array<tr::ClipId, kTapPitches> sound_taps;
    // The tracks not yet played in this pass over the three.
    std::optional<std::vector<int>> musicIdxs;
    float musicVolumn = 0.5f;

    // Effects. `index` is not used.
    void PlaySound(SoundGame sound, int index);
    tr::ClipId GetSound(SoundGame sound, int index) const;
    void PlaySound(tr::ClipId clip);
    void LoadSound();
    // The counted tap of player `playerId` (0 for A): its own pitch, once, on the effects player,
    // so the sound switch and an ad's silence hold for it too. A missing clip stays quiet.
    void playTap(int playerId);
    // The path of a player's tap clip; ids past D take the pitches again from A's.
    static std::string TapPath(int playerId);
    void Stop();
    void StopAllSounds();

    // Music.
    void PlayMusicSequence();
    void PlayMusic();
    void PlayMusic(tr::ClipId clip);
    void StopMusic();
    void StopAllMusics();
    void StopAll();
    void PauseAll();
    void PauseSound();
    void PauseMusic();
    void ResumeAll();
    void ResumeSound();
    void ResumeMusic();

    // Mute state; with isSave the volume is also stored.
    void MuteSound(bool isSave);
    void UnmuteSound(bool isSave);
    void MuteMusic(bool isSave);
    void UnmuteMusic(bool isSave);
    bool IsSoundMuted() const;
    bool IsMusicMuted() const;
    bool IsMuted() const;
    // What effects play at now, 0 to 1 (0 when muted or while a full-screen ad silences the game).
    float soundVolume() const;
    void Mute();
    void Unmute();
    void SwitchState();
    void SwitchSoundState();
    void SwitchMusicState();
    // The tap buzz, switched and stored beside the sound switches.
    bool IsVibrateOn() const;
    void SwitchVibrateState();
    // A short buzz for a counted tap, when switched on.
    void Vibrate();

    // The framework bus's ad events.
    void OnListen_AdsInterShowing(const InHouseSDK::Payload& val);
    void OnListen_AdsInterClose(const InHouseSDK::Payload& val);
    void OnListen_AdsRewardShowing(const InHouseSDK::Payload& val);
    void OnListen_AdsRewardClose(const InHouseSDK::Payload& val);

    // The tag of the rotation's tween sequence: the music player's instance id; "" before init.
    std::string MusicTweenId() const;

    // Templates may bind settings controls to the switches.
    static void Describe(tr::ComponentInfo<AudioManager>& info);

  protected:
    void onStart() override;
    void onDestroy() override;
    void OnInited() override;

  private:
    tr::AudioPlayer* musicPlayer() const;
    tr::AudioPlayer* soundPlayer() const;
    float storedSoundVolume() const;
    float storedMusicVolume() const;
    void setSoundVolume(float volume, bool isSave);
    void setMusicVolume(float volume, bool isSave);
    // A full-screen ad is on screen: a track that starts now starts silent.
    bool adSilence_ = false;
    void restoreStoredVolumes();
    void registerAdHandlers(bool on);

    bool adHandlersRegistered = false;
};

}  // namespace tap_race
