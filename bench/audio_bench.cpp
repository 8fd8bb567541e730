// What the desktop's sound keeps decoded over two music cycles: every sound effect of the game, then
// the three music tracks one after another on one player, as the audio manager plays them. Counters:
// the most decoded at once and what stays decoded (the music streams from its files).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/assets/Assets.h"
#include "platform/audio/MixerAudio.h"

namespace {

void BM_DecodedSoundsOverAMusicCycle(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::size_t most = 0, last = 0;
    for (auto _ : state) {
        tr::MixerAudio audio(tr::Assets::defaultRoot().string());
        if (!audio.deviceOpen()) return state.SkipWithError("no dummy sound device");
        for (const char* sound :
             {"sound_clickbutton", "sound_count", "sound_getreward", "sound_notify", "sound_over",
              "sound_tap_1", "sound_tap_2", "sound_tap_3", "sound_tap_4", "sound_tutorial"})
            audio.loadClip(std::string("Audios/") + sound);
        auto music = audio.createPlayer();
        music->setLoop(true);
        for (int round = 0; round < 2; ++round) {
            for (int track = 1; track <= 3; ++track) {
                tr::ClipId clip = audio.loadClip("Audios/music_" + std::to_string(track));
                most = std::max(most, audio.decodedBytes());
                music->setClip(clip);
                music->play();
                most = std::max(most, audio.decodedBytes());
            }
        }
        last = audio.decodedBytes();
    }
    unsetenv("SDL_AUDIODRIVER");
    state.counters["most_decoded_MB"] = double(most) / (1024.0 * 1024.0);
    state.counters["decoded_after_MB"] = double(last) / (1024.0 * 1024.0);
}
BENCHMARK(BM_DecodedSoundsOverAMusicCycle)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
