/*
 * Plays clips through SDL_mixer, with one Core holding the device, the loaded clips and the record
 * of which player uses which channel. Players refer to Core weakly, so they no longer touch the
 * mixer once the backend is gone. play() takes the mixer's single music stream for a music clip
 * unless another player occupies it, and otherwise uses the player's dedicated channel; one-shots
 * borrow channels that are neither dedicated nor busy. If the device cannot be opened, no Core is
 * made and a silent backend answers instead.
 */
#include "platform/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_map>

#include "platform/assets/Assets.h"
#include "platform/audio/ClipFile.h"
#include "platform/engine/Log.h"

namespace tr {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kDeviceChannels = 2;
// The size of one mixing buffer in sample frames: 1024 at 44100 Hz is about 23 ms of sound, a
// lower bound on how late a sound starts.
constexpr int kChunkSamples = 1024;
constexpr int kFirstMixerChannels = 16;
constexpr int kMaxMixerChannels = 256;

// Maps 0..1 to the mixer's 0..128, rounding to the nearest step: 0.5 gives 64 and 0.7 gives 90.
// Values out of range are clamped first.
int mixVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Compressed clips are music, long enough that decoding them whole would take megabytes (44.1 kHz
// stereo is about 10 MB a minute): they stream from their file. Sound effects are WAV.
bool isMusicFile(const std::string& file) {
    auto dot = file.rfind('.');
    std::string ext = dot == std::string::npos ? "" : file.substr(dot + 1);
    // The extension is lowered so "Theme.OGG" counts as music too. tolower() is undefined for
    // negative values, hence the unsigned char.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext == "mp3" || ext == "ogg" || ext == "flac";
}

}  // namespace

struct MixerAudio::Core {
    struct Clip {
        std::string path;
        std::string file;
        Mix_Chunk* chunk = nullptr;  // decoded whole; for music only when it cannot stream
        Mix_Music* music = nullptr;  // music: read from its file while it plays
    };

    std::string assetsDir;
    std::vector<Clip> clips;  // ClipId value - 1
    std::unordered_map<std::string, ClipId> byPath;
    // Per mixer channel: the player it is dedicated to (0: free for one-shots), and the player whose
    // one-shot last started there.
    std::vector<int> dedicatedTo;
    std::vector<int> oneShotBy;
    // Player ids start at 1 because 0 means "nobody" in dedicatedTo, oneShotBy and streamOwner.
    int nextPlayer = 1;
    bool reportedFull = false;
    int streamOwner = 0;  // the player the mixer's one music stream plays for
    std::size_t decoded = 0;

    // Playback is halted before the clips are freed, and the clips are freed before the device
    // closes, since the mixer may still be reading them.
    ~Core() {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (Clip& clip : clips) {
            if (clip.chunk) Mix_FreeChunk(clip.chunk);
            if (clip.music) Mix_FreeMusic(clip.music);
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Null for the missing clip or an unknown id. The pointer goes into a vector that loadClip()
    // may grow, so it must not be kept across a load.
    Clip* clip(ClipId id) {
        if (!id.valid() || id.value > clips.size()) return nullptr;
        return &clips[id.value - 1];
    }

    // The clip's samples decoded whole; music is decoded only when it is asked for so (a one-shot,
    // or a second player while the stream plays for another).
    Mix_Chunk* chunk(ClipId id) {
        Clip* c = clip(id);
        if (!c) return nullptr;
        if (!c->chunk && c->music) {
            c->chunk = Mix_LoadWAV(c->file.c_str());
            if (!c->chunk) Log::error("sound clip '" + c->file + "' cannot be decoded: " + Mix_GetError());
            if (c->chunk) decoded += c->chunk->alen;
        }
        return c->chunk;
    }

    // SDL_mixer counts paused music as playing, so a player that pauses its music keeps the
    // stream. Once the music ends or is stopped, another player may take it even though
    // streamOwner is still set.
    bool streamBusy(int player) const {
        return streamOwner != 0 && streamOwner != player && Mix_PlayingMusic();
    }

    void allocate(int count) {
        Mix_AllocateChannels(count);
        dedicatedTo.resize(std::size_t(count), 0);
        oneShotBy.resize(std::size_t(count), 0);
    }

    // A channel neither dedicated nor busy, growing the mixer when all are taken; -1 at the limit.
    int freeChannel() {
        for (;;) {
            // A paused channel also counts as playing, so a paused one-shot keeps its place.
            for (int ch = 0; ch < int(dedicatedTo.size()); ++ch)
                if (dedicatedTo[ch] == 0 && !Mix_Playing(ch)) return ch;
            int count = int(dedicatedTo.size());
            if (count >= kMaxMixerChannels) {
                if (!reportedFull) Log::warning("all sound channels are busy; extra sounds are dropped");
                reportedFull = true;
                return -1;
            }
            // Doubling goes 16, 32, 64, 128, 256; the next turn of the loop then finds one of the
            // new channels.
            allocate(std::min(kMaxMixerChannels, count * 2));
        }
    }

    template <typename Action>
    void forOneShotsOf(int player, Action action) {
        // oneShotBy is not cleared when a sound ends, so an entry means something only while its
        // channel is undedicated and still playing.
        for (int ch = 0; ch < int(dedicatedTo.size()); ++ch)
            if (dedicatedTo[ch] == 0 && oneShotBy[ch] == player && Mix_Playing(ch)) action(ch);
    }
};

class MixerAudio::Player final : public AudioPlayer {
  public:
    Player(std::weak_ptr<Core> core, int id, int channel)
        : core_(std::move(core)), id_(id), channel_(channel) {}

    ~Player() override {
        auto core = core_.lock();
        if (!core) return;
        releaseStream(*core);
        if (channel_ < 0) return;
        Mix_HaltChannel(channel_);
        core->forOneShotsOf(id_, [](int ch) { Mix_HaltChannel(ch); });
        core->dedicatedTo[std::size_t(channel_)] = 0;
    }

    void setClip(ClipId clip) override {
        // Setting the same clip again returns early and leaves it playing.
        if (clip == clip_) return;
        if (auto core = core_.lock()) releaseStream(*core);
        if (live()) Mix_HaltChannel(channel_);
        paused_ = false;
        clip_ = clip;
    }
    ClipId clip() const override { return clip_; }
    void setVolume(float volume) override {
        volume_ = std::clamp(volume, 0.0f, 1.0f);
        if (streaming()) Mix_VolumeMusic(mixVolume(volume_));
        if (live()) Mix_Volume(channel_, mixVolume(volume_));
    }
    float volume() const override { return volume_; }
    // Only stored here; the flag is handed to the mixer by the next play().
    void setLoop(bool loop) override { loop_ = loop; }
    bool loop() const override { return loop_; }

    void play() override {
        auto core = core_.lock();
        if (!core) return;
        paused_ = false;
        Core::Clip* clip = core->clip(clip_);
        if (clip && clip->music && !core->streamBusy(id_)) {
            // The player's own channel may still be playing this music decoded whole, from a time
            // when the stream was taken.
            if (channel_ >= 0) Mix_HaltChannel(channel_);
            core->streamOwner = id_;
            Mix_VolumeMusic(mixVolume(volume_));
            // The two mixer calls count differently: here 1 means play once, while for a channel 0
            // means no repeats. In both, -1 loops for ever.
            if (Mix_PlayMusic(clip->music, loop_ ? -1 : 1) < 0)
                Log::warning(std::string("music not played: ") + Mix_GetError());
            return;
        }
        releaseStream(*core);
        Mix_Chunk* chunk = channel_ >= 0 ? core->chunk(clip_) : nullptr;
        if (!chunk) return;
        Mix_Volume(channel_, mixVolume(volume_));
        if (Mix_PlayChannel(channel_, chunk, loop_ ? -1 : 0) < 0)
            Log::warning(std::string("sound not played: ") + Mix_GetError());
    }

    void playOneShot(ClipId clip, float volumeScale = 1.0f) override {
        auto core = core_.lock();
        Mix_Chunk* chunk = core ? core->chunk(clip) : nullptr;
        if (!chunk) return;
        int ch = core->freeChannel();
        if (ch < 0) return;
        // The volume is set before the channel starts so the first samples are not too loud.
        Mix_Volume(ch, mixVolume(volume_ * std::max(volumeScale, 0.0f)));
        if (Mix_PlayChannel(ch, chunk, 0) < 0) {
            Log::warning(std::string("sound not played: ") + Mix_GetError());
            return;
        }
        core->oneShotBy[std::size_t(ch)] = id_;
    }

    void stop() override {
        paused_ = false;
        if (streaming()) Mix_HaltMusic();
        each([](int ch) { Mix_HaltChannel(ch); });
    }
    void pause() override {
        if (!isPlaying()) return;
        paused_ = true;
        if (streaming()) Mix_PauseMusic();
        each([](int ch) { Mix_Pause(ch); });
    }
    void resume() override {
        if (!paused_) return;
        paused_ = false;
        if (streaming()) Mix_ResumeMusic();
        each([](int ch) { Mix_Resume(ch); });
    }

    // Paused is tracked here: the mixer's own flag reads "not paused" in the first millisecond after
    // the device opens.
    bool isPlaying() const override {
        if (paused_) return false;
        if (streaming()) return Mix_PlayingMusic() != 0;
        return live() && Mix_Playing(channel_);
    }

  private:
    bool live() const { return channel_ >= 0 && !core_.expired(); }
    bool streaming() const {
        auto core = core_.lock();
        return core && core->streamOwner == id_;
    }
    // Does nothing unless this player owns the stream, so it cannot cut off another player's
    // music.
    void releaseStream(Core& core) {
        if (core.streamOwner != id_) return;
        Mix_HaltMusic();
        core.streamOwner = 0;
    }

    // The player's own channel and its one-shots.
    template <typename Action>
    void each(Action action) {
        auto core = core_.lock();
        if (!core || channel_ < 0) return;
        action(channel_);
        core->forOneShotsOf(id_, action);
    }

    std::weak_ptr<Core> core_;
    int id_;
    int channel_;
    ClipId clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool paused_ = false;
};

MixerAudio::MixerAudio() : MixerAudio(Assets::defaultRoot().string()) {}

MixerAudio::MixerAudio(std::string assetsDir) {
    // After this core_ stays null and silent_ is set. The other methods rely on one of the two
    // being present.
    auto goSilent = [&](const std::string& why) {
        Log::warning("no sound device (" + why + "); sounds are silent");
        silent_ = std::make_unique<RecordingAudio>(RecordingAudio::Options{assetsDir, true});
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        goSilent(SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kDeviceChannels, kChunkSamples) != 0) {
        // The error text is read before the subsystem is shut down, and the shutdown balances the
        // successful init above.
        goSilent(Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    core_ = std::make_shared<Core>();
    core_->assetsDir = std::move(assetsDir);
    core_->allocate(kFirstMixerChannels);
}

MixerAudio::~MixerAudio() = default;

ClipId MixerAudio::loadClip(const std::string& path) {
    if (silent_) return silent_->loadClip(path);
    if (auto it = core_->byPath.find(path); it != core_->byPath.end()) return it->second;
    ClipId id;
    std::string file = findClipFile(core_->assetsDir, path);
    // The condition of the second branch does the loading: music is opened for streaming, anything
    // else is decoded whole. A null result leads to the last branch.
    Core::Clip clip{path, file, nullptr, nullptr};
    if (file.empty()) {
        Log::error("sound clip not found: '" + path + "'");
    } else if (isMusicFile(file) ? bool(clip.music = Mix_LoadMUS(file.c_str()))
                                 : bool(clip.chunk = Mix_LoadWAV(file.c_str()))) {
        if (clip.chunk) core_->decoded += clip.chunk->alen;
        core_->clips.push_back(std::move(clip));
        // The id is the size after the push, so the first clip gets 1 and 0 stays free for the
        // missing clip.
        id = ClipId{std::uint32_t(core_->clips.size())};
    } else {
        Log::error("sound clip '" + file + "' cannot be read: " + Mix_GetError());
    }
    // Failures are stored too, as the invalid id, so a missing clip is searched for and logged
    // only once per path.
    core_->byPath.emplace(path, id);
    return id;
}

std::size_t MixerAudio::decodedBytes() const {
    return core_ ? core_->decoded : 0;
}

std::string MixerAudio::clipPath(ClipId clip) const {
    if (silent_) return silent_->clipPath(clip);
    if (!clip.valid() || clip.value > core_->clips.size()) return {};
    return core_->clips[clip.value - 1].path;
}

std::unique_ptr<AudioPlayer> MixerAudio::createPlayer() {
    if (silent_) return silent_->createPlayer();
    int id = core_->nextPlayer++;
    // At the channel limit this is -1, and the player gets no channel of its own; it can still
    // play music through the stream.
    int channel = core_->freeChannel();
    if (channel >= 0) core_->dedicatedTo[std::size_t(channel)] = id;
    return std::make_unique<Player>(core_, id, channel);
}

}  // namespace tr
