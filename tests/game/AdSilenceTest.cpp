#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "GameWorld.h"
#include "game/AudioManager.h"
#include "game/GameManager.h"
#include "sdk/ads/SAdsManager.h"

namespace tap_race::testing {
namespace {

// The real chain on the shipped configuration: the mediation shows a simulated interstitial, its
// adapter's events reach the game's audio, and the players fall silent until the ad closes.
TEST(AdsSilenceTheGame, BothPlayersAreMutedWhileAnInterstitialShowsAndComeBackAfterIt) {
    GameWorld world;
    // The simulated networks answer from a worker thread after a real latency.
    auto* ads = InHouseSDK::SAdsManager::Instance();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ads->IsReadyIntersitital() && std::chrono::steady_clock::now() < until) {
        world.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(ads->IsReadyIntersitital());
    AudioManager& audio = *AudioManager::Instance();
    const float music = audio.MusicdAudioSource->player().volume();
    const float sound = audio.SoundAudioSource->player().volume();
    ASSERT_GT(music, 0.0f);
    ASSERT_GT(sound, 0.0f);

    auto adOnScreen = [&] {
        tr::GameObject* ad = world.engine.scene().findByName("SIM_AD_INTERSTITIAL");
        return ad && ad->activeInHierarchy();
    };
    ads->ShowInterstitial(false);
    for (int i = 0; i < 60 && !adOnScreen(); ++i)
        world.step();
    ASSERT_TRUE(adOnScreen()) << "the simulated interstitial is shown";
    auto showBy = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (audio.MusicdAudioSource->player().volume() != 0.0f && adOnScreen() &&
           std::chrono::steady_clock::now() < showBy) {
        world.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(adOnScreen());
    EXPECT_EQ(audio.MusicdAudioSource->player().volume(), 0.0f);
    EXPECT_EQ(audio.SoundAudioSource->player().volume(), 0.0f);

    for (int i = 0; i < 60 * 6 && adOnScreen(); ++i)
        world.step();  // headless ads close by themselves
    ASSERT_FALSE(adOnScreen());
    // The close reaches the game through the network's thread and the main-thread queue.
    auto closeBy = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (audio.MusicdAudioSource->player().volume() != music &&
           std::chrono::steady_clock::now() < closeBy) {
        world.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FLOAT_EQ(audio.MusicdAudioSource->player().volume(), music);
    EXPECT_FLOAT_EQ(audio.SoundAudioSource->player().volume(), sound);
}

TEST(AdsSilenceTheGame, TheGameRootsBannerSwitchShowsAndHidesTheBanner) {
    GameWorld world;
    auto* ads = InHouseSDK::SAdsManager::Instance();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ads->IsReadyBanner() && std::chrono::steady_clock::now() < until) {
        world.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(ads->IsReadyBanner());
    auto banner = [&] {
        tr::GameObject* strip = world.engine.scene().findByName("SIM_AD_BANNER");
        return strip && strip->activeInHierarchy();
    };
    auto stepUntil = [&](bool shown) {
        auto by = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (banner() != shown && std::chrono::steady_clock::now() < by) {
            world.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return banner() == shown;
    };
    GameManager::Instance()->ShowAdsBanner(true);
    EXPECT_TRUE(stepUntil(true));
    GameManager::Instance()->ShowAdsBanner(false);
    EXPECT_TRUE(stepUntil(false));
}

}  // namespace
}  // namespace tap_race::testing
