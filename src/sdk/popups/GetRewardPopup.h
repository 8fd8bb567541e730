#pragma once
// The daily reward's reveal: a gift box that shakes and bursts, a counter that runs up to the
// amount, then rays, congratulations and a claim button that publishes the amount on the
// framework's bus. The amount is kept in the store from the moment it is handed over until it is
// claimed, so quitting during the reveal loses nothing.

#include <any>
#include <memory>
#include <string>

#include "platform/tween/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "sdk/core/SBaseElement.h"

namespace InHouseSDK {

class GetRewardPopup : public SBaseElement {
  public:
    // Amounts handed over and not yet claimed, summed.
    static constexpr const char* PLAY_PREF_DAILY_UNCLAIMED = "PLAY_PREF_DAILY_UNCLAIMED";

    static constexpr float kShakeSeconds = 2.0f;
    static constexpr float kShakeStep = 0.07f;
    static constexpr float kShakeDegrees = 10.0f;
    static constexpr float kShakeScaleMin = 0.9f;
    static constexpr float kShakeScaleMax = 1.3f;
    static constexpr float kBurstSeconds = 0.15f;
    static constexpr float kBurstSpan = 0.2f;
    static constexpr float kBurstScale = 20.0f;
    static constexpr float kCountStep = 0.03f;
    static constexpr float kSettleSeconds = 0.2f;

    // Designer-set. The gift box may carry a picture.
    tr::Handle<tr::GameObject> animatedGiftBox;
    tr::Handle<tr::GameObject> congratsText;
    tr::Handle<tr::GameObject> sunburst;
    tr::Handle<tr::GameObject> reward;
    tr::Handle<tr::Text> rewardText;
    tr::Handle<tr::Button> btnClaim;
    bool isRewarding = false;
    int cacheValue = -1;

    // Banks `rewardValue` and starts the reveal unless one runs; the label is recorded either way.
    void Show(int rewardValue, const std::string& sprBox, bool showAds);
    // Reveals what an earlier run handed over and never claimed (no interstitial after it).
    void ShowUnclaimed(const std::string& sprBox);
    void OnButtonClaim();
    // Nothing during the reveal.
    void Hide() override;
    void Init() override {}
    void Show(const std::any&) override {}
    void Clear() override {}

    // Handed over and not yet claimed.
    int Unclaimed() const;

    static void Describe(tr::ComponentInfo<GetRewardPopup>& info) {
        info.base<SBaseElement>();
        info.field("animatedGiftBox", &GetRewardPopup::animatedGiftBox);
        info.field("congratsText", &GetRewardPopup::congratsText);
        info.field("sunburst", &GetRewardPopup::sunburst);
        info.field("reward", &GetRewardPopup::reward);
        info.field("rewardText", &GetRewardPopup::rewardText);
        info.field("btnClaim", &GetRewardPopup::btnClaim);
        info.handler("OnButtonClaim", &GetRewardPopup::OnButtonClaim);
    }

  protected:
    void onCreate() override;
    void onUpdate() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    enum class Step { None, Shake, Burst, Count };

    void bank(int amount);
    void startReveal(int rewardValue, const std::string& sprBox, bool showAds);
    // Runs the reveal's steps that are due; each either waits or moves on.
    void runRoutine();
    void finish();
    void stopRoutine();
    void playRewardTrigger();
    void spinRays();
    std::string tag(const tr::GameObject& node) const;

    Step step_ = Step::None;
    double stepStart_ = 0, resumeAt_ = 0;
    int count_ = 0, target_ = 0;
    bool showAds_ = false;
    bool claimable_ = false;  // revealed and not yet claimed
    tr::Vec3 burstFrom_{1, 1, 1};
};

}  // namespace InHouseSDK
