/*
 * Plays sounds by forwarding each C++ call to JavaScript functions that work on the page's audio
 * context. The page keeps its clips and players in arrays under Module.trAudio, and C++ holds only
 * indexes into them, with 0 meaning none. The constructor must start the page side before a clip
 * is loaded or a player made; its result, kept in the shared Core, gates the later calls. Decoding
 * runs in the background, so a clip gets its id at once, and a play request made too early waits
 * in the clip's list until the data is ready.
 */
#include "platform/audio/WebAudio.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/audio/ClipFile.h"
#include "platform/engine/Log.h"

// clang-format off
EM_JS(int, trAudioStart, (), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    if (Module.trAudio) return 1;
    const audio = { ctx: new Context(), clips: [null], players: [null], unlocked: false };
    Module.trAudio = audio;
    const unlock = () => {
        if (audio.ctx.state !== "running") audio.ctx.resume();
        // Some phones only let sound out after a source started inside the gesture itself.
        const silence = audio.ctx.createBufferSource();
        silence.buffer = audio.ctx.createBuffer(1, 1, 22050);
        silence.connect(audio.ctx.destination);
        silence.start(0);
        audio.unlocked = true;
        for (const kind of ["touchstart", "touchend", "mousedown", "keydown"])
            document.removeEventListener(kind, unlock, true);
    };
    for (const kind of ["touchstart", "touchend", "mousedown", "keydown"])
        document.addEventListener(kind, unlock, true);
    document.addEventListener("visibilitychange", () => {
        if (document.hidden) audio.ctx.suspend();
        else if (audio.unlocked) audio.ctx.resume();
    });
    return 1;
});

// Returns the page's clip index, or 0 if the file cannot be read; index 0 is a null entry, so real
// clips start at 1. The id comes back before decoding ends. The bytes are copied because
// decodeAudioData takes over the buffer it is given, which must not be the file system's own
// memory. The empty catch on the promise only keeps the browser from reporting a rejection that
// the failure callback has already logged.
EM_JS(int, trAudioLoadClip, (const char* path), {
    const audio = Module.trAudio;
    const file = UTF8ToString(path);
    let bytes;
    try {
        // Throws when the file is missing, which the catch turns into 0.
        bytes = FS.readFile(file);
    } catch (e) {
        return 0;
    }
    const id = audio.clips.length;
    const clip = { buffer: null, failed: false, waiting: [] };
    audio.clips.push(clip);
    const copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
    const done = (buffer) => {
        clip.buffer = buffer;
        for (const start of clip.waiting) start();
        clip.waiting = [];
    };
    const failed = (e) => {
        clip.failed = true;
        clip.waiting = [];
        console.warn("sound clip " + file + " cannot be decoded: " + e);
    };
    // The callback form: older phone browsers return no promise.
    const promise = audio.ctx.decodeAudioData(copy, done, failed);
    if (promise && promise.catch) promise.catch(() => {});
    return id;
});

// Wires a new gain node to the output and returns the player's index, 1 or more because slot 0 is
// taken by null. The node lasts as long as the player, while a new source is made for each start,
// since a WebAudio source can be started only once.
EM_JS(int, trAudioNewPlayer, (), {
    const audio = Module.trAudio;
    const gain = audio.ctx.createGain();
    gain.connect(audio.ctx.destination);
    audio.players.push({ gain, source: null, clip: 0, loop: false, playing: false, paused: false,
                         startedAt: 0, offset: 0, shots: new Set(), generation: 0 });
    return audio.players.length - 1;
});

// The slot is set to null rather than removed, so the indexes held by other players stay right and
// a freed one is not given out again.
EM_JS(void, trAudioFreePlayer, (int p), {
    const audio = Module.trAudio;
    const player = audio.players[p];
    if (!player) return;
    trAudioHalt(player, true);
    player.gain.disconnect();
    audio.players[p] = null;
});

// Accepts a player index or the player object itself. Raising `generation` cancels a start still
// waiting for its clip to decode: that start compares the number it saw with the current one and
// gives up if they differ. One-shots are cut off only when `shotsToo` is set, so restarting or
// pausing the main clip leaves them sounding.
EM_JS(void, trAudioHalt, (int playerOrObject, int shotsToo), {
    const player = typeof playerOrObject === "object" ? playerOrObject : Module.trAudio.players[playerOrObject];
    if (!player) return;
    player.generation++;
    if (player.source) {
        // Detached before stopping, so a deliberate stop is not handled as the clip reaching its
        // end.
        player.source.onended = null;
        try { player.source.stop(); } catch (e) {}
        player.source.disconnect();
        player.source = null;
    }
    player.playing = false;
    if (shotsToo) {
        // The shots' own end handlers stay attached; they disconnect the gain node that each shot
        // was given.
        for (const shot of player.shots) {
            try { shot.stop(); } catch (e) {}
            shot.disconnect();
        }
        player.shots.clear();
    }
});

// Starts the player's clip at `offset` seconds, now or as soon as the clip is decoded.
EM_JS(void, trAudioStartAt, (int p, int clipId, int loop, double offset), {
    const audio = Module.trAudio;
    const player = audio.players[p];
    const clip = audio.clips[clipId];
    if (!player || !clip || clip.failed) return;
    trAudioHalt(p, 0);
    player.clip = clipId;
    player.loop = !!loop;
    player.paused = false;
    player.playing = true;
    const generation = player.generation;
    const start = () => {
        if (player.generation !== generation) return;  // stopped or restarted meanwhile
        const source = audio.ctx.createBufferSource();
        source.buffer = clip.buffer;
        source.loop = player.loop;
        source.connect(player.gain);
        source.onended = () => {
            if (player.source === source) {
                // The clip has run to its end. The check above ignores a source that is no longer
                // the player's current one.
                player.source = null;
                player.playing = false;
            }
        };
        const at = player.loop ? offset % clip.buffer.duration : offset;
        if (!player.loop && at >= clip.buffer.duration) {
            // A start at or past the end of a clip that does not loop has nothing left to play. A
            // looping clip wraps instead: offset 5 in a 2-second clip starts at 1.
            player.playing = false;
            return;
        }
        source.start(0, at);
        player.source = source;
        player.startedAt = audio.ctx.currentTime - at;
    };
    if (clip.buffer) start(); else clip.waiting.push(start);
});

// WebAudio sources cannot pause, so the position is saved and the source thrown away. A clip
// started from 3 seconds when the context clock read 10 has startedAt 7; pausing at 12 saves
// offset 5. The offset must be read before the halt, which clears the source. A clip still waiting
// to be decoded has no source and is saved at 0.
EM_JS(void, trAudioPause, (int p), {
    const audio = Module.trAudio;
    const player = audio.players[p];
    if (!player || !player.playing) return;
    const offset = player.source ? audio.ctx.currentTime - player.startedAt : 0;
    trAudioHalt(p, 0);
    player.paused = true;
    player.offset = offset;
});

// Builds a new source at the saved offset. Starting clears `paused`, so a second resume does
// nothing.
EM_JS(void, trAudioResume, (int p), {
    const player = Module.trAudio.players[p];
    if (!player || !player.paused) return;
    trAudioStartAt(p, player.clip, player.loop, player.offset);
});

EM_JS(void, trAudioSetVolume, (int p, float volume), {
    const player = Module.trAudio.players[p];
    if (player) player.gain.gain.value = volume;
});

// Changes the running source as well as the stored flag; the flag is what a start still waiting
// for decoding will read.
EM_JS(void, trAudioSetLoop, (int p, int loop), {
    const player = Module.trAudio.players[p];
    if (!player) return;
    player.loop = !!loop;
    if (player.source) player.source.loop = !!loop;
});

// Already true while a requested clip waits to be decoded, not only once it can be heard.
EM_JS(int, trAudioIsPlaying, (int p), {
    const player = Module.trAudio.players[p];
    return player && player.playing ? 1 : 0;
});

// A one-shot that is not decoded yet is dropped: a late click sound would be wrong.
EM_JS(void, trAudioOneShot, (int p, int clipId, float volume), {
    const audio = Module.trAudio;
    const player = audio.players[p];
    const clip = audio.clips[clipId];
    if (!player || !clip || !clip.buffer) return;
    const source = audio.ctx.createBufferSource();
    source.buffer = clip.buffer;
    const gain = audio.ctx.createGain();
    gain.gain.value = volume;
    source.connect(gain);
    gain.connect(audio.ctx.destination);
    player.shots.add(source);
    source.onended = () => {
        player.shots.delete(source);
        gain.disconnect();
    };
    source.start(0);
});
// clang-format on

namespace tr {

// `paths` and `clips` are indexed by the same ClipId value and must grow together. Both begin with
// a filler entry, so the first loaded clip gets value 1.
struct WebAudio::Core {
    std::string assetsDir;
    bool available = false;
    std::vector<std::string> paths{""};  // ClipId value -> path; 0 is the missing clip
    std::vector<int> clips{0};           // ClipId value -> the page's clip
    std::unordered_map<std::string, ClipId> byPath;
};

class WebAudio::Player final : public AudioPlayer {
  public:
    explicit Player(std::shared_ptr<Core> core) : core_(std::move(core)) {
        // Without page audio the handle stays 0, and the player then only remembers its settings.
        if (core_->available) handle_ = trAudioNewPlayer();
    }
    ~Player() override {
        if (live()) trAudioFreePlayer(handle_);
    }

    void setClip(ClipId clip) override {
        if (clip == clip_) return;
        // Ends the old clip, and also this player's one-shots, before the new clip is stored.
        stop();
        clip_ = clip;
    }
    ClipId clip() const override { return clip_; }
    void setVolume(float volume) override {
        volume_ = std::clamp(volume, 0.0f, 1.0f);
        if (live()) trAudioSetVolume(handle_, volume_);
    }
    float volume() const override { return volume_; }
    void setLoop(bool loop) override {
        loop_ = loop;
        if (live()) trAudioSetLoop(handle_, loop);
    }
    bool loop() const override { return loop_; }
    void play() override {
        int page = pageClip(clip_);
        // Starts from the beginning even if the clip is already playing, because trAudioStartAt
        // halts the old source first.
        if (live() && page) trAudioStartAt(handle_, page, loop_, 0);
    }
    void playOneShot(ClipId clip, float volumeScale) override {
        int page = pageClip(clip);
        // One-shots go to the output past the player's gain, so the player's volume is multiplied
        // in here and a later setVolume does not reach them. Volume 0.5 with scale 3 is limited to
        // 1.
        if (live() && page) trAudioOneShot(handle_, page, std::clamp(volume_ * volumeScale, 0.0f, 1.0f));
    }
    void stop() override {
        if (live()) trAudioHalt(handle_, 1);
    }
    void pause() override {
        if (live()) trAudioPause(handle_);
    }
    void resume() override {
        if (live()) trAudioResume(handle_);
    }
    bool isPlaying() const override { return live() && trAudioIsPlaying(handle_) != 0; }

  private:
    // The backend may be gone: then the player does nothing.
    bool live() const { return handle_ > 0 && core_->available; }
    // An invalid or unknown id, and a clip that the page never loaded, all give 0, which callers
    // take as nothing to play.
    int pageClip(ClipId clip) const {
        return clip.valid() && clip.value < core_->clips.size() ? core_->clips[clip.value] : 0;
    }

    // Shared ownership keeps the `available` flag readable after the backend is destroyed.
    std::shared_ptr<Core> core_;
    int handle_ = 0;
    ClipId clip_;
    float volume_ = 1;
    bool loop_ = false;
};

WebAudio::WebAudio() : WebAudio(Assets::defaultRoot().string()) {}

WebAudio::WebAudio(std::string assetsDir) : core_(std::make_shared<Core>()) {
    core_->assetsDir = std::move(assetsDir);
    // If the page already has its audio state, trAudioStart keeps it and adds no second set of
    // listeners.
    core_->available = trAudioStart() != 0;
    if (!core_->available) Log::warning("the page has no WebAudio; sounds are silent");
}

WebAudio::~WebAudio() {
    core_->available = false;  // players that outlive the backend fall silent
}

ClipId WebAudio::loadClip(const std::string& path) {
    if (auto it = core_->byPath.find(path); it != core_->byPath.end()) return it->second;
    ClipId id;
    std::string file = findClipFile(core_->assetsDir, path);
    if (file.empty()) {
        Log::error("sound clip not found: '" + path + "'");
    } else {
        // Three outcomes: a positive page index, 0 for a file that cannot be read, and -1 when the
        // page has no audio. With -1 the clip still gets a valid id and path but is stored with
        // page index 0, so game code runs the same, silently.
        int page = core_->available ? trAudioLoadClip(file.c_str()) : -1;
        if (page == 0) {
            Log::error("sound clip '" + file + "' cannot be read");
        } else {
            core_->paths.push_back(path);
            core_->clips.push_back(std::max(page, 0));
            id = ClipId{std::uint32_t(core_->paths.size() - 1)};
        }
    }
    // Failures are stored as well, so a bad path is searched for and logged once.
    core_->byPath.emplace(path, id);
    return id;
}

std::string WebAudio::clipPath(ClipId clip) const {
    return clip.valid() && clip.value < core_->paths.size() ? core_->paths[clip.value] : std::string();
}

std::unique_ptr<AudioPlayer> WebAudio::createPlayer() {
    return std::make_unique<Player>(core_);
}

}  // namespace tr
