#pragma once
// Small helpers shared by the game and the framework: an in-place shuffle on the engine's seeded
// random source, so a seed replays the same order.

#include <cstddef>
#include <iterator>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace InHouseSDK {

class SUtil {
  public:
    // Forward Fisher-Yates over any list with indexing and size(); 0 or 1 element draws nothing.
    template <class List>
    static void Shuffle(List& list) {
        const std::size_t n = std::size(list);
        if (n < 2) return;
        tr::Engine* engine = tr::Engine::currentOrNull();
        if (!engine) {
            tr::Log::warning("SUtil.Shuffle: no engine to draw from; the list keeps its order");
            return;
        }
        tr::Random& random = engine->random();
        for (std::size_t i = 0; i + 1 < n; ++i) {
            auto j = std::size_t(random.range(int(i), int(n)));
            if (j != i) {
                using std::swap;
                swap(list[i], list[j]);
            }
        }
    }
};

}  // namespace InHouseSDK
