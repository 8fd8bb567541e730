/*
 * Keeps sound calls as a list of events instead of making any sound. The backend and the players
 * it creates share one Core: loadClip fills its clip table, and players look clips up there and
 * append to its event list. A player holds the Core weakly, so it may outlive the backend; its
 * calls then record nothing. Each player tracks its own clip, volume and Stopped/Playing/Paused
 * state, and that state decides whether a stop, pause or resume counts as an event.
 */
#include "platform/audio/RecordingAudio.h"

#include <algorithm>
#include <unordered_map>

#include "platform/assets/Assets.h"
#include "platform/audio/ClipFile.h"
#include "platform/engine/Log.h"

namespace tr {

struct RecordingAudio::Core {
    Options options;
    std::vector<std::string> clips;  // ClipId value - 1
    std::unordered_map<std::string, ClipId> byPath;
    std::vector<AudioEvent> events;
    int nextPlayer = 1;

    // Ids start at 1, so id 1 is clips[0]; an id past the end gives null. The pointer aims into
    // the vector, and a later loadClip may move its strings, so use it at once.
    const std::string* path(ClipId clip) const {
        if (!clip.valid() || clip.value > clips.size()) return nullptr;
        return &clips[clip.value - 1];
    }
};

class RecordingAudio::Player final : public AudioPlayer {
  public:
    Player(std::weak_ptr<Core> core, int id) : core_(std::move(core)), id_(id) {}

    void setClip(ClipId clip) override {
        if (clip == clip_) return;
        // Stopping comes before the new clip is stored, so the Stop event names the clip that was
        // playing. Setting the same clip again returns earlier and interrupts nothing.
        stop();
        clip_ = clip;
    }
    ClipId clip() const override { return clip_; }
    void setVolume(float volume) override { volume_ = std::clamp(volume, 0.0f, 1.0f); }
    float volume() const override { return volume_; }
    void setLoop(bool loop) override { loop_ = loop; }
    bool loop() const override { return loop_; }

    void play() override {
        const std::string* path = clipPath(clip_);
        if (!path) return;
        // There is no check for a clip already playing, so a second play records a second Play
        // event.
        state_ = State::Playing;
        record(*path, AudioEventKind::Play, volume_);
    }
    void playOneShot(ClipId clip, float volumeScale = 1.0f) override {
        const std::string* path = clipPath(clip);
        if (!path) return;
        // A negative scale counts as 0, but one above 1 is kept: volume 0.5 with scale 3 is
        // recorded as 1.5. The player's state is untouched.
        record(*path, AudioEventKind::OneShot, volume_ * std::max(volumeScale, 0.0f));
    }
    void stop() override { change(State::Stopped, AudioEventKind::Stop, state_ != State::Stopped); }
    void pause() override { change(State::Paused, AudioEventKind::Pause, state_ == State::Playing); }
    void resume() override { change(State::Playing, AudioEventKind::Resume, state_ == State::Paused); }
    bool isPlaying() const override { return state_ == State::Playing && !core_.expired(); }

  private:
    enum class State { Stopped, Playing, Paused };

    const std::string* clipPath(ClipId clip) const {
        auto core = core_.lock();
        return core ? core->path(clip) : nullptr;
    }
    // Callers work out `applies` from the old state before it changes here. The state moves on
    // even when the backend is gone; only the event is then left out.
    void change(State next, AudioEventKind kind, bool applies) {
        if (!applies) return;
        state_ = next;
        if (const std::string* path = clipPath(clip_)) record(*path, kind, volume_);
    }
    void record(const std::string& path, AudioEventKind kind, float volume) {
        if (auto core = core_.lock()) core->events.push_back(AudioEvent{id_, path, kind, volume});
    }

    std::weak_ptr<Core> core_;
    int id_;
    ClipId clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    State state_ = State::Stopped;
};

RecordingAudio::RecordingAudio() : RecordingAudio(Options{Assets::defaultRoot().string(), true}) {}

RecordingAudio::RecordingAudio(Options options) : core_(std::make_shared<Core>()) {
    core_->options = std::move(options);
}

RecordingAudio::~RecordingAudio() = default;

ClipId RecordingAudio::loadClip(const std::string& path) {
    if (auto it = core_->byPath.find(path); it != core_->byPath.end()) return it->second;
    ClipId id;
    if (path.empty() ||
        (core_->options.requireFiles && findClipFile(core_->options.assetsDir, path).empty())) {
        Log::error("sound clip not found: '" + path + "'");
    } else {
        core_->clips.push_back(path);
        id = ClipId{std::uint32_t(core_->clips.size())};
    }
    // A failed path is remembered too, with the default id, so asking again neither searches the
    // files nor logs the error twice.
    core_->byPath.emplace(path, id);
    return id;
}

std::string RecordingAudio::clipPath(ClipId clip) const {
    const std::string* path = core_->path(clip);
    return path ? *path : std::string{};
}

std::unique_ptr<AudioPlayer> RecordingAudio::createPlayer() {
    // Numbers only go up and are not reused, and clearing the events does not restart them.
    return std::make_unique<Player>(core_, core_->nextPlayer++);
}

const std::vector<AudioEvent>& RecordingAudio::events() const {
    return core_->events;
}

void RecordingAudio::clearEvents() {
    core_->events.clear();
}

}  // namespace tr
