#include <gtest/gtest.h>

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
    // The simulated networks answer from a worker thread after a latency in game time.
    auto* ads = InHouseSDK::SAdsManager::Instance();
    for (int i = 0; i < 600 && !ads->IsReadyIntersitital(); ++i)
        world.step();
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
    for (int i = 0; i < 60 && audio.MusicdAudioSource->player().volume() != 0.0f && adOnScreen(); ++i)
        world.step();
    ASSERT_TRUE(adOnScreen());
    EXPECT_EQ(audio.MusicdAudioSource->player().volume(), 0.0f);
    EXPECT_EQ(audio.SoundAudioSource->player().volume(), 0.0f);

    for (int i = 0; i < 60 * 6 && adOnScreen(); ++i)
        world.step();  // headless ads close by themselves
    ASSERT_FALSE(adOnScreen());
    // The close reaches the game through the network's thread and the main-thread queue.
    for (int i = 0; i < 60 && audio.MusicdAudioSource->player().volume() != music; ++i)
        world.step();
    EXPECT_FLOAT_EQ(audio.MusicdAudioSource->player().volume(), music);
    EXPECT_FLOAT_EQ(audio.SoundAudioSource->player().volume(), sound);
}

TEST(AdsSilenceTheGame, TheGameRootsBannerSwitchShowsAndHidesTheBanner) {
    GameWorld world;
    auto* ads = InHouseSDK::SAdsManager::Instance();
    for (int i = 0; i < 600 && !ads->IsReadyBanner(); ++i)
        world.step();
    ASSERT_TRUE(ads->IsReadyBanner());
    auto banner = [&] {
        tr::GameObject* strip = world.engine.scene().findByName("SIM_AD_BANNER");
        return strip && strip->activeInHierarchy();
    };
    auto stepUntil = [&](bool shown) {
        for (int i = 0; i < 600 && banner() != shown; ++i)
            world.step();
        return banner() == shown;
    };
    GameManager::Instance()->ShowAdsBanner(true);
    EXPECT_TRUE(stepUntil(true));
    GameManager::Instance()->ShowAdsBanner(false);
    EXPECT_TRUE(stepUntil(false));
}

}  // namespace
}  // namespace tap_race::testing
