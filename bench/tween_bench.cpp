// How long a frame's tween update takes with many tweens and sequences running.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/tween/Tweens.h"

namespace {

// The time step of one 60 Hz frame.
constexpr double kStep = 1.0 / 60.0;

void BM_UpdateFloatTweens(benchmark::State& state) {
    tr::Tweens tweens;
    std::vector<float> values(size_t(state.range(0)));
    // Each setter keeps a reference to its element, so values is sized up front and must not grow
    // while the tweens live.
    for (float& v : values)
        tweens.tweenFloat([&v](float x) { v = x; }, 0, 1, 2)->setEase(tr::Ease::InOutSine)->setLoops(-1);
    // One update runs untimed, so that work done only on the first update stays out of the
    // figures.
    tweens.update(kStep);
    for (auto _ : state) {
        tweens.update(kStep);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateFloatTweens)->Arg(100)->Arg(1000)->Arg(10000);

void BM_UpdateSequences(benchmark::State& state) {
    tr::Tweens tweens;
    std::vector<int> counts(size_t(state.range(0)));
    for (int& c : counts) {
        // The callback and the int tween of one sequence write the same counter, again through a
        // reference into a vector that is never resized.
        tweens.sequence()
            ->appendInterval(0.5)
            ->appendCallback([&c] { ++c; })
            ->append(tweens.tweenInt([&c](int v) { c = v; }, 10, 0, 1)->setEase(tr::Ease::Linear))
            ->appendInterval(0.25)
            ->setLoops(-1);
    }
    tweens.update(kStep);
    for (auto _ : state) {
        tweens.update(kStep);
        benchmark::DoNotOptimize(counts.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateSequences)->Arg(1000);

}  // namespace
