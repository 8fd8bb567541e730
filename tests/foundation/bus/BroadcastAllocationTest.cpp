/*
 * Checks that broadcasting to registered handlers allocates no memory. The global operator new is
 * replaced for the whole test binary and counts only on a thread that has switched counting on, so
 * the scene, listeners and registrations are built first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "foundation/bus/SListenerManager.h"
#include "platform/engine/Engine.h"

// Counts the allocations of this thread while `counting` is on.
namespace {
thread_local bool counting = false;
thread_local int allocations = 0;
}  // namespace

// The compiler cannot see that these replace the global pair and warns about free().
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (counting) ++allocations;
    // malloc(0) may return null, which would look like exhausted memory, so a request for no bytes
    // asks for one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using InHouseSDK::Payload;
using InHouseSDK::SListenType;

class Listener : public tr::Component {
  public:
    int heard = 0;
    void OnListen(const Payload&) { ++heard; }
};

TEST(BroadcastAllocation, ASteadyBusAllocatesNothingPerEvent) {
    tr::Engine engine;
    auto& bus = *InHouseSDK::SListenerManager::Instance();
    std::vector<Listener*> listeners;
    for (int i = 0; i < 8; ++i) {
        listeners.push_back(&engine.scene().create("L").addComponent<Listener>());
        bus.Register(SListenType::ADS_VIDEO_REWARDED, {listeners.back(), &Listener::OnListen});
    }
    // Built before counting starts, so that only the broadcasts are measured.
    const Payload earned{true};
    counting = true;
    for (int i = 0; i < 100; ++i)
        bus.Broadcast(SListenType::ADS_VIDEO_REWARDED, earned);
    // Switched off before the checks, because the test framework may allocate.
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(listeners.front()->heard, 100);
}

}  // namespace
