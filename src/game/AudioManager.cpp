/*
 * Plays effects and music through two emitters made in OnInited, then lets onStart begin the
 * repeating music sequence and register the ad handlers. Volume lives in two places, the emitter's
 * live value and the stored preference, and isSave decides whether a change reaches the second.
 * That is how an ad can silence the game and restoreStoredVolumes can bring the user's choice
 * back. musicPlayer and soundPlayer return null while there is no emitter, so their callers check
 * first.
 */
#include "game/AudioManager.h"

#include <utility>

#include "foundation/bus/SListenerManager.h"
#include "foundation/log/SLogger.h"
#include "game/Constant.h"
#include "platform/engine/Engine.h"
#include "platform/services/Vibration.h"
#include "sdk/core/SConstant.h"

namespace tap_race {
namespace {

using InHouseSDK::SListenerManager;
using InHouseSDK::SListenType;

constexpr const char* PLAY_PREF_SOUND = InHouseSDK::SConstant::PLAY_PREF_SOUND;
constexpr const char* PLAY_PREF_MUSIC = InHouseSDK::SConstant::PLAY_PREF_MUSIC;

constexpr float kSoundOn = 1.0f;

// In C++ the remainder of a negative number is negative or zero, so it is shifted and reduced
// again: 5 gives 1, and -1 gives -1 + 4 = 3. The result indexes sound_taps and must stay within 0
// to 3.
int tapPitch(int playerId) {
    return ((playerId % AudioManager::kTapPitches) + AudioManager::kTapPitches) % AudioManager::kTapPitches;
}
constexpr float kOff = 0.0f;

}  // namespace

void AudioManager::OnInited() {
    // A forced second initialisation keeps the players it made the first time.
    tr::GameObject& object = gameObject();
    if (!MusicdAudioSource) MusicdAudioSource = &object.addComponent<tr::SoundEmitter>();
    if (!SoundAudioSource) SoundAudioSource = &object.addComponent<tr::SoundEmitter>();
    tr::AudioPlayer& music = MusicdAudioSource->player();
    music.setLoop(true);
    music.setVolume(storedMusicVolume());
    tr::AudioPlayer& sound = SoundAudioSource->player();
    sound.setLoop(false);
    sound.setVolume(storedSoundVolume());

    // Without a stored sound value this counts as a first run, and the defaults are stored for
    // both, 1 for sound and musicVolumn for music. It comes after the emitters are made so that
    // they take these volumes too.
    if (!engine().prefs().hasKey(PLAY_PREF_SOUND)) {
        UnmuteSound(true);
        UnmuteMusic(true);
    }
    LoadSound();
}

void AudioManager::onStart() {
    PlayMusicSequence();
    if (SListenerManager::HasInstance()) registerAdHandlers(true);
}

void AudioManager::onDestroy() {
    SSingleton::onDestroy();
    // Only when there is something to take back: asking for the bus may otherwise make one.
    if (adHandlersRegistered && SListenerManager::HasInstance()) registerAdHandlers(false);
}

// One table serves both directions, so unregistering names exactly the pairs that were registered.
// A new ad event needs only a row here.
void AudioManager::registerAdHandlers(bool on) {
    SListenerManager* bus = SListenerManager::Instance();
    if (!bus) return;
    const std::pair<SListenType, InHouseSDK::Handler> handlers[] = {
        {SListenType::ADS_INTERSITITIAL_SHOW, {this, &AudioManager::OnListen_AdsInterShowing}},
        {SListenType::ADS_INTERSITITIAL_CLOSE, {this, &AudioManager::OnListen_AdsInterClose}},
        {SListenType::ADS_VIDEO_SHOWING, {this, &AudioManager::OnListen_AdsRewardShowing}},
        {SListenType::ADS_VIDEO_CLOSED, {this, &AudioManager::OnListen_AdsRewardClose}},
    };
    for (const auto& [kind, handler] : handlers) {
        if (on)
            bus->Register(kind, handler);
        else
            bus->Unregister(kind, handler);
    }
    // Left unchanged when there is no bus, since nothing was registered or removed then.
    adHandlersRegistered = on;
}

void AudioManager::PlaySound(SoundGame sound, int index) {
    tr::ClipId clip = GetSound(sound, index);
    if (clip.valid()) {
        PlaySound(clip);
        return;
    }
    // This request stays silent, but reloading every clip gives the next one a chance to find its
    // sound.
    InHouseSDK::SLogger::Log(InHouseSDK::Channel::InHouseSDK, SoundGameName(sound) + " not found !!!");
    LoadSound();
}

tr::ClipId AudioManager::GetSound(SoundGame sound, int /*index*/) const {
    switch (sound) {
        case SoundGame::Sound_Button:
            return sound_button;
        case SoundGame::Sound_GetReward:
            return sound_getreward;
        case SoundGame::Sound_Count:
            return sound_count;
        case SoundGame::Sound_Over:
            return sound_over;
        case SoundGame::Sound_Tutorial:
            return sound_tutorial;
        case SoundGame::Sound_Notify:
            return sound_notify;
        // No clip field belongs to this sound, so it leaves the switch and gets the empty id
        // below.
        case SoundGame::Sound_Unbox_Reward:
            break;
    }
    return {};
}

void AudioManager::PlaySound(tr::ClipId clip) {
    if (tr::AudioPlayer* player = soundPlayer()) player->playOneShot(clip);
}

void AudioManager::LoadSound() {
    tr::Audio& audio = engine().audio();
    auto load = [&](SoundGame sound) { return audio.loadClip(std::string(SoundGamePath(sound))); };
    sound_button = load(SoundGame::Sound_Button);
    sound_getreward = load(SoundGame::Sound_GetReward);
    sound_count = load(SoundGame::Sound_Count);
    sound_over = load(SoundGame::Sound_Over);
    sound_tutorial = load(SoundGame::Sound_Tutorial);
    sound_notify = load(SoundGame::Sound_Notify);
    for (int i = 0; i < kTapPitches; ++i)
        sound_taps[size_t(i)] = audio.loadClip(TapPath(i));
}

std::string AudioManager::TapPath(int playerId) {
    // Players count from 0 and the files from 1: player 0 gets "sound_tap_1", and player 5 wraps
    // to pitch 1 and gets "sound_tap_2".
    return "Audios/sound_tap_" + std::to_string(tapPitch(playerId) + 1);
}

void AudioManager::playTap(int playerId) {
    // No report and no reload here: a missing file was logged once at load, and a tap comes often.
    if (tr::ClipId clip = sound_taps[size_t(tapPitch(playerId))]; clip.valid()) PlaySound(clip);
}

void AudioManager::Stop() {
    if (tr::AudioPlayer* player = soundPlayer()) player->stop();
}

void AudioManager::StopAllSounds() {
    Stop();
}

std::string AudioManager::MusicTweenId() const {
    tr::SoundEmitter* music = MusicdAudioSource.get();
    return music ? std::to_string(music->instanceId()) : std::string{};
}

void AudioManager::PlayMusicSequence() {
    tr::SoundEmitter* music = MusicdAudioSource.get();
    if (!music) return;
    tr::Tweens& tweens = engine().tweens();
    const std::string tag = MusicTweenId();
    // A second call restarts the rotation. Without this, two sequences would start, fade and stop
    // the same emitter against each other.
    tweens.kill(tag, false);

    // The fade reaches the emitter through a handle, so once the emitter is gone the getter
    // answers 0 and the setter does nothing.
    tr::Handle<tr::SoundEmitter> source(music);
    auto fade = tweens.tweenFloat([source] { return source ? source->player().volume() : 0.0f; },
                                  [source](float v) {
                                      if (source) source->player().setVolume(v);
                                  },
                                  kOff, kFadeSeconds);
    fade->setTarget(tr::Handle<tr::Object>(music));
    // One round is 150 s of music, 5 s of fade and 5 s of silence, 160 s in all, and -1 repeats it
    // without end. Each round calls PlayMusic again and so picks a new track.
    tweens.sequence()
        ->appendCallback([this] { PlayMusic(); })
        ->appendInterval(kTrackSeconds)
        ->append(fade)
        ->appendCallback([this] { StopMusic(); })
        ->appendInterval(kSilenceSeconds)
        ->setLoops(-1)
        ->setTag(tag)
        ->setTarget(tr::Handle<tr::Object>(this));
}

void AudioManager::PlayMusic() {
    if (!musicIdxs) musicIdxs.emplace();
    std::vector<int>& left = *musicIdxs;
    // An empty list is refilled with 1, 2 and 3, so each track is drawn once before any comes
    // back. The last track of one pass can still be the first of the next.
    if (left.empty())
        for (int track = 1; track <= kTrackCount; ++track)
            left.push_back(track);
    // Not saved, so a track that starts during an ad leaves the stored choice alone, and the close
    // handler can raise the volume later.
    setMusicVolume(adSilence_ ? kOff : storedMusicVolume(), false);  // undoes the last fade

    // The index must stay below the size: from {1, 2, 3}, index 1 draws track 2 and leaves {1, 3}.
    int i = engine().random().range(0, int(left.size()));
    int track = left[size_t(i)];
    // Taken out before loading, so a track whose file is missing is not tried again in this pass.
    left.erase(left.begin() + i);

    tr::ClipId clip = engine().audio().loadClip("Audios/music_" + std::to_string(track));
    if (clip.valid()) PlayMusic(clip);
}

void AudioManager::PlayMusic(tr::ClipId clip) {
    tr::AudioPlayer* player = musicPlayer();
    if (!player) return;
    player->setClip(clip);
    player->play();
}

void AudioManager::StopMusic() {
    if (tr::AudioPlayer* player = musicPlayer()) player->stop();
}

void AudioManager::StopAllMusics() {
    std::string tag = MusicTweenId();
    // The sequence has to go before the player stops, or its next round would start music again.
    // StopMusic alone leaves the rotation running. An empty tag means there is no emitter, and so
    // no sequence to kill.
    if (!tag.empty()) engine().tweens().kill(tag, false);
    StopMusic();
}

void AudioManager::StopAll() {
    StopAllMusics();
    Stop();
}

// Acts on the two players alone; the rotation's tween sequence is left as it is.
void AudioManager::PauseAll() {
    PauseSound();
    PauseMusic();
}

void AudioManager::PauseSound() {
    if (tr::AudioPlayer* player = soundPlayer()) player->pause();
}

void AudioManager::PauseMusic() {
    if (tr::AudioPlayer* player = musicPlayer()) player->pause();
}

void AudioManager::ResumeAll() {
    ResumeSound();
    ResumeMusic();
}

void AudioManager::ResumeSound() {
    if (tr::AudioPlayer* player = soundPlayer()) player->resume();
}

void AudioManager::ResumeMusic() {
    if (tr::AudioPlayer* player = musicPlayer()) player->resume();
}

void AudioManager::MuteSound(bool isSave) {
    setSoundVolume(kOff, isSave);
}

void AudioManager::UnmuteSound(bool isSave) {
    setSoundVolume(kSoundOn, isSave);
}

void AudioManager::MuteMusic(bool isSave) {
    setMusicVolume(kOff, isSave);
}

// Goes back to musicVolumn, 0.5 unless changed, and not to the level before the mute.
void AudioManager::UnmuteMusic(bool isSave) {
    setMusicVolume(musicVolumn, isSave);
}

// Comparing a float exactly works here because muting writes this same constant.
bool AudioManager::IsSoundMuted() const {
    return soundVolume() == kOff;
}

float AudioManager::soundVolume() const {
    tr::AudioPlayer* player = soundPlayer();
    return player ? player->volume() : storedSoundVolume();
}

bool AudioManager::IsMusicMuted() const {
    tr::AudioPlayer* player = musicPlayer();
    return (player ? player->volume() : storedMusicVolume()) == kOff;
}

// One muted side is enough, so SwitchState turns both on when only one of them was off.
bool AudioManager::IsMuted() const {
    return IsMusicMuted() || IsSoundMuted();
}

void AudioManager::Mute() {
    MuteSound(true);
    MuteMusic(true);
}

void AudioManager::Unmute() {
    UnmuteSound(true);
    UnmuteMusic(true);
}

void AudioManager::SwitchState() {
    if (IsMuted())
        Unmute();
    else
        Mute();
}

void AudioManager::SwitchSoundState() {
    if (IsSoundMuted())
        UnmuteSound(true);
    else
        MuteSound(true);
}

void AudioManager::SwitchMusicState() {
    if (IsMusicMuted())
        UnmuteMusic(true);
    else
        MuteMusic(true);
}

// Without a stored value the default of 1 means on; a stored number other than 1 means off.
bool AudioManager::IsVibrateOn() const {
    return engine().prefs().getInt(Constant::PLAY_PREF_VIBRATE, 1) == 1;
}

void AudioManager::SwitchVibrateState() {
    engine().prefs().setInt(Constant::PLAY_PREF_VIBRATE, IsVibrateOn() ? 0 : 1);
}

void AudioManager::Vibrate() {
    if (IsVibrateOn()) tr::Vibration::pulse();
}

void AudioManager::OnListen_AdsInterShowing(const InHouseSDK::Payload&) {
    // PlayMusic reads this flag, so a track whose turn comes during the ad starts at 0 too. The
    // mutes below are not saved, which keeps the user's own choice intact.
    adSilence_ = true;
    MuteMusic(false);
    MuteSound(false);
}

void AudioManager::OnListen_AdsInterClose(const InHouseSDK::Payload&) {
    adSilence_ = false;
    // The volumes come from the preferences, so a user who had muted the game before the ad stays
    // muted after it.
    restoreStoredVolumes();
}

void AudioManager::OnListen_AdsRewardShowing(const InHouseSDK::Payload& val) {
    OnListen_AdsInterShowing(val);
}

void AudioManager::OnListen_AdsRewardClose(const InHouseSDK::Payload& val) {
    OnListen_AdsInterClose(val);
}

tr::AudioPlayer* AudioManager::musicPlayer() const {
    tr::SoundEmitter* source = MusicdAudioSource.get();
    return source ? &source->player() : nullptr;
}

tr::AudioPlayer* AudioManager::soundPlayer() const {
    tr::SoundEmitter* source = SoundAudioSource.get();
    return source ? &source->player() : nullptr;
}

// Anything but a stored float (absent, or an int or text from an edited store) reads as "on".
float AudioManager::storedSoundVolume() const {
    return engine().prefs().getFloat(PLAY_PREF_SOUND, kSoundOn);
}

float AudioManager::storedMusicVolume() const {
    return engine().prefs().getFloat(PLAY_PREF_MUSIC, musicVolumn);
}

void AudioManager::setSoundVolume(float volume, bool isSave) {
    if (tr::AudioPlayer* player = soundPlayer()) player->setVolume(volume);
    // The preference is written even when there is no emitter to set.
    if (!isSave) return;
    engine().prefs().setFloat(PLAY_PREF_SOUND, volume);
    engine().prefs().save();
}

void AudioManager::setMusicVolume(float volume, bool isSave) {
    if (tr::AudioPlayer* player = musicPlayer()) player->setVolume(volume);
    // Leaving here for unsaved changes matters: the ad's own mute comes through this method and
    // would otherwise clear the flag it has just set.
    if (!isSave) return;
    adSilence_ = false;  // the player's own choice wins over the ad's silence
    engine().prefs().setFloat(PLAY_PREF_MUSIC, volume);
    engine().prefs().save();
}

void AudioManager::restoreStoredVolumes() {
    setMusicVolume(storedMusicVolume(), false);
    setSoundVolume(storedSoundVolume(), false);
}

void AudioManager::Describe(tr::ComponentInfo<AudioManager>& info) {
    SSingleton::Describe(info);
    // Templates bind by these strings, so renaming one breaks the controls that use it.
    info.handler("SwitchState", &AudioManager::SwitchState)
        .handler("SwitchSoundState", &AudioManager::SwitchSoundState)
        .handler("SwitchMusicState", &AudioManager::SwitchMusicState)
        .handler("SwitchVibrateState", &AudioManager::SwitchVibrateState)
        .handler("Mute", &AudioManager::Mute)
        .handler("Unmute", &AudioManager::Unmute);
}

}  // namespace tap_race
