#pragma once
// One sound source: a clip with its volume and loop flag that can be played, paused and stopped,
// plus one-shots laid over it. Made by an Audio backend; outliving it is harmless (calls do nothing).

#include "platform/audio/ClipId.h"

namespace tr {

class AudioPlayer {
  public:
    virtual ~AudioPlayer() = default;

    // Changing the clip stops what is playing.
    virtual void setClip(ClipId clip) = 0;
    virtual ClipId clip() const = 0;
    // Clamped to 0..1; applies at once to the clip that is playing.
    virtual void setVolume(float volume) = 0;
    virtual float volume() const = 0;
    virtual void setLoop(bool loop) = 0;
    virtual bool loop() const = 0;

    // Starts the clip from the beginning (a missing clip: nothing).
    virtual void play() = 0;
    // Plays `clip` once over whatever this player plays, at volume() * volumeScale.
    virtual void playOneShot(ClipId clip, float volumeScale = 1.0f) = 0;
    // Stops the clip and this player's one-shots.
    virtual void stop() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // The clip is playing (not paused, not stopped, not finished).
    virtual bool isPlaying() const = 0;
};

}  // namespace tr
