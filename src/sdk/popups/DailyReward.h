#pragma once
// The daily reward popup: a free gift once per interval and one extra gift per interval for
// watching a rewarded video. It keeps the next-reward moment in the preference store, shows the
// claim button, the video offer or a countdown, and hands the amount to its reveal panel; the host
// game grants what the reveal publishes as FINISHED_DAILY_REWARD.

#include <any>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "foundation/bus/Payload.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sdk/core/SDKBasePopup.h"
#include "sdk/popups/StoredDate.h"

namespace InHouseSDK {

class DailyReward : public SDKBasePopup {
  public:
    // Without the language suffix: "-en" or "-vn" follows.
    static constexpr const char* TEMPLATE_PATH = "InHouseSDK/Prefabs/pDailyReward";

    enum class State { Claimable, VideoOffer, Waiting };

    // Designer-set.
    tr::Handle<tr::Button> btnDaily;
    tr::Handle<tr::Button> btnVideo;
    tr::Handle<tr::Text> lblDaily;
    tr::Handle<tr::Text> lblVideo;
    tr::Handle<tr::GameObject> pReward;
    tr::Handle<tr::GameObject> pDaily;
    tr::Handle<tr::GameObject> pVideoAds;
    std::vector<std::string> sprBoxes;
    tr::Handle<tr::Image> imgBox;
    int rewardIntervalHours = 6;
    int rewardIntervalMinutes = 0;
    int rewardIntervalSeconds = 0;
    int minRewardValue = 20;
    int maxRewardValue = 50;

    tr::Vec3 posText{};
    tr::Vec3 posText_Video{};
    bool isRunningAni = false;
    std::shared_ptr<tr::Sequence> mySeq;
    std::string defaultText;

    // Made from its template on the framework's layer, initialised and hidden: the host shows it.
    // None in force-update mode, and (logged) without the framework's layer or the template.
    static DailyReward* Create();

    DateTime NextRewardTime() { return GetNextRewardTime(); }
    Ticks TimeUntilReward() { return GetNextRewardTime() - Now(); }
    bool CanRewardNow() { return TimeUntilReward() <= Ticks::zero(); }
    // The stored moment, never later than now plus one interval (a clock moved back after a
    // claim does not lock the reward for longer); now when none is stored or it cannot be read.
    DateTime GetNextRewardTime();
    void StoreNextRewardTime(DateTime time);
    void ResetNextRewardTime();
    int GetRandomReward();
    bool IsWatchVideoAds();
    // Committed at once, like the moment.
    void SetWatchVideoAds(bool isWatch);
    State CurrentState();
    Ticks Interval() const;
    DateTime Now() const;
    // "REWARD IN hh:mm:ss" / "ĐỢI hh:mm:ss", the hours counted in full (25 h shows 25).
    std::string CountdownText();

    void OnButtonReward();
    void OnButtonVideo();
    void OnListen_RewardedVideo(const Payload& v);
    void DoAnimationReward(tr::Text& target, tr::Vec3 pos);
    void WaitToReward();

    void Init() override;
    // Also reveals what an earlier run handed over and never claimed.
    void Show(const std::any& data) override;
    void Hide() override;
    void Clear() override { SDKBasePopup::Clear(); }

    static void Describe(tr::ComponentInfo<DailyReward>& info) {
        info.base<SDKBasePopup>();
        info.field("btnDaily", &DailyReward::btnDaily);
        info.field("btnVideo", &DailyReward::btnVideo);
        info.field("lblDaily", &DailyReward::lblDaily);
        info.field("lblVideo", &DailyReward::lblVideo);
        info.field("pReward", &DailyReward::pReward);
        info.field("pDaily", &DailyReward::pDaily);
        info.field("pVideoAds", &DailyReward::pVideoAds);
        info.field("sprBoxes", &DailyReward::sprBoxes);
        info.field("imgBox", &DailyReward::imgBox);
        info.field("rewardIntervalHours", &DailyReward::rewardIntervalHours);
        info.field("rewardIntervalMinutes", &DailyReward::rewardIntervalMinutes);
        info.field("rewardIntervalSeconds", &DailyReward::rewardIntervalSeconds);
        info.field("minRewardValue", &DailyReward::minRewardValue);
        info.field("maxRewardValue", &DailyReward::maxRewardValue);
        info.handler("OnButtonReward", &DailyReward::OnButtonReward);
        info.handler("OnButtonVideo", &DailyReward::OnButtonVideo);
        info.handler("Hide", &DailyReward::Hide);
    }

  protected:
    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;

  private:
    void Reveal(int amount, bool showAds);
    std::string BoxPicture() const;
    void KillWobble();

    State layoutState_ = State::Claimable;  // the state the current layout was made for
    bool awaitingVideo_ = false;            // a video of ours was shown and has not paid yet
};

}  // namespace InHouseSDK
