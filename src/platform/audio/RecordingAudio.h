#pragma once
// A silent audio backend that writes down what was played, for tests of game code. A clip plays
// until it is stopped (clip lengths are not known here); one-shots are events only.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

namespace tr {

enum class AudioEventKind { Play, OneShot, Stop, Pause, Resume };

struct AudioEvent {
    int player = 0;    // players are numbered from 1 in creation order
    std::string clip;  // the path the clip was loaded by
    AudioEventKind kind = AudioEventKind::Play;
    float volume = 0;  // the player's volume then (times the scale, for a one-shot)
    bool operator==(const AudioEvent&) const = default;
};

class RecordingAudio final : public Audio {
  public:
    struct Options {
        std::string assetsDir;
        // Off: any non-empty path is a clip, so tests need no sound files.
        bool requireFiles = true;
    };

    // Clips must exist under the assets folder (Assets::defaultRoot()).
    RecordingAudio();
    explicit RecordingAudio(Options options);
    ~RecordingAudio() override;

    ClipId loadClip(const std::string& path) override;
    std::string clipPath(ClipId clip) const override;
    std::unique_ptr<AudioPlayer> createPlayer() override;

    // Only changes are events: stop of a stopped player, pause of a paused one, a missing clip's
    // play are not.
    const std::vector<AudioEvent>& events() const;
    void clearEvents();

  private:
    struct Core;
    class Player;
    std::shared_ptr<Core> core_;
};

}  // namespace tr
