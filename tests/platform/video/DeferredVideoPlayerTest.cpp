#include "platform/video/DeferredVideoPlayer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <thread>

#include "TempDir.h"

namespace {

// A backend that opens anything and shows nothing.
class SilentPlayer final : public tr::VideoPlayer {
  public:
    bool open(const std::string&) override { return true; }
    void play(bool) override { playing_ = true; }
    void stop() override { playing_ = false; }
    bool playing() const override { return playing_; }
    tr::Size size() const override { return {}; }
    void setVolume(float) override {}
    std::shared_ptr<const tr::Picture> currentFrame(double) override { return nullptr; }

  private:
    bool playing_ = false;
};

// A player let go while its backend is still being made (a module loading) waits for the opening:
// a thread left behind could still be inside the module loader while the program's statics go.
TEST(DeferredVideoPlayer, GoingAwayWaitsForAnOpeningUnderWay) {
    tr::TempDir dir("tr-deferred-video");
    const std::string clip = (dir.path() / "clip.mp4").string();
    std::ofstream(clip) << "clip";

    std::promise<void> gate;
    std::shared_future<void> lifted = gate.get_future().share();
    std::atomic<bool> made{false};
    auto player = std::make_unique<tr::DeferredVideoPlayer>([&] {
        lifted.wait();
        made = true;
        return std::make_unique<SilentPlayer>();
    });
    ASSERT_TRUE(player->open(clip));
    player->play(true);
    EXPECT_TRUE(player->playing()) << "a clip on its way counts as playing";

    // Lifted from elsewhere, whether before or after the player starts going away.
    std::thread lifter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.set_value();
    });
    player.reset();
    EXPECT_TRUE(made) << "the opening finished before its player was gone";
    lifter.join();
}

}  // namespace
