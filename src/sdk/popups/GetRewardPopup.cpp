/*
 * Plays the opening of a gift box and pays its amount when the player claims it. Show banks the
 * amount in the preferences before the animation, so an interrupted reveal loses nothing, and
 * ShowUnclaimed replays what is still banked. The animation is a step machine that onUpdate drives
 * through runRoutine: shake, burst, count up, then finish, which enables the claim. OnButtonClaim
 * broadcasts the amount and takes it out of the bank.
 */
#include "sdk/popups/GetRewardPopup.h"

#include <algorithm>

#include "foundation/bus/SListenerManager.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Image.h"
#include "sdk/ads/SAdsManager.h"
#include "sdk/core/SAudioHook.h"
#include "sdk/core/SConstant.h"
#include "sdk/core/SManager.h"
#include "sdk/popups/SPopupEvents.h"

namespace InHouseSDK {

namespace {

// A wait is over once its moment is reached; the slack absorbs the sum of fixed steps.
constexpr double kSlack = 1e-6;
// The "Reward" trigger: the display swells and settles; the rays turn once in this time.
constexpr float kTriggerScale = 1.25f;
// For each direction, so the whole swell lasts 0.36 s.
constexpr double kTriggerHalf = 0.18;
constexpr double kRayTurnSeconds = 14.0;

}  // namespace

void GetRewardPopup::onCreate() {
    gameObject().setName(SConstant::NAME_SDK_REWARD_POPUP);
    if (tr::Button* claim = btnClaim.get()) {
        // Stays hidden until finish, so the claim cannot be pressed during the animation.
        claim->gameObject().setActive(false);
        claim->onClick().addListener(
            [self = tr::Handle<GetRewardPopup>(this)] {
                if (GetRewardPopup* popup = self.get()) popup->OnButtonClaim();
            },
            "GetRewardPopup.OnButtonClaim");
    }
}

// A negative stored value reads as zero, so it cannot eat into a later gift.
int GetRewardPopup::Unclaimed() const {
    return std::max(0, engine().prefs().getInt(PLAY_PREF_DAILY_UNCLAIMED, 0));
}

// Adds to what is already waiting: 20 banked and 35 handed over make 55. Saved at once, since the
// bank must outlive the app being closed in mid-reveal.
void GetRewardPopup::bank(int amount) {
    if (amount <= 0) return;
    tr::Prefs& prefs = engine().prefs();
    prefs.setInt(PLAY_PREF_DAILY_UNCLAIMED, Unclaimed() + amount);
    prefs.save();
}

void GetRewardPopup::Show(int rewardValue, const std::string& sprBox, bool showAds) {
    // Banked even when a reveal already runs, so a second hand-over is claimed later, not lost.
    bank(rewardValue);
    if (!isRewarding) startReveal(rewardValue, sprBox, showAds);
    SPopupEvents::Record(showAds ? "s_reward_show_add" : "s_reward_show");
}

// Reveals the whole banked sum in one go and does not bank it again. A running reveal is left to
// finish.
void GetRewardPopup::ShowUnclaimed(const std::string& sprBox) {
    int amount = Unclaimed();
    if (isRewarding || amount <= 0) return;
    startReveal(amount, sprBox, false);
    SPopupEvents::Record("s_reward_show");
}

void GetRewardPopup::startReveal(int rewardValue, const std::string& sprBox, bool showAds) {
    if (tr::GameObject* box = animatedGiftBox.get())
        if (tr::Image* picture = box->getComponent<tr::Image>()) picture->setSprite(sprBox);
    SAudioHook::PlayUnboxReward();
    // Must come before the new state is set, because stopRoutine clears step_ and isRewarding.
    stopRoutine();
    engine().tweens().kill(reward ? tag(*reward) : std::string());
    engine().tweens().kill(sunburst ? tag(*sunburst) : std::string());

    isRewarding = true;
    claimable_ = false;
    target_ = rewardValue;
    showAds_ = showAds;
    count_ = 0;
    setActive(congratsText, false);
    setActive(reward, false);
    setActive(sunburst, false);
    if (tr::Button* claim = btnClaim.get()) claim->gameObject().setActive(false);
    setActive(animatedGiftBox, true);
    step_ = Step::Shake;
    // Both times start at now, so the runRoutine call below makes the first shake at once instead
    // of an update later.
    stepStart_ = resumeAt_ = engine().time().time();
    runRoutine();
}

void GetRewardPopup::onUpdate() {
    if (step_ != Step::None) runRoutine();
}

// Runs the steps until one has to wait. A step that waits sets resumeAt_ and returns; a step that
// ends breaks out of the switch, and the loop starts the next one in the same update.
void GetRewardPopup::runRoutine() {
    tr::Engine& e = engine();
    while (step_ != Step::None) {
        double now = e.time().time();
        if (now + kSlack < resumeAt_) return;
        tr::GameObject* box = animatedGiftBox.get();
        switch (step_) {
            case Step::Shake:
                if (now - stepStart_ < kShakeSeconds) {
                    if (box) {
                        tr::Random& random = e.random();
                        // Each shake draws a new angle and a separate scale for each axis, so the
                        // box is squeezed unevenly.
                        box->rect().setRotation(random.range(-kShakeDegrees, kShakeDegrees));
                        float x = random.range(kShakeScaleMin, kShakeScaleMax);
                        float y = random.range(kShakeScaleMin, kShakeScaleMax);
                        float z = random.range(kShakeScaleMin, kShakeScaleMax);
                        box->rect().setLocalScale(tr::Vec3{x, y, z});
                    }
                    resumeAt_ = now + kShakeStep;
                    return;
                }
                step_ = Step::Burst;
                stepStart_ = now;
                // The burst grows from whatever scale the last shake left, so there is no jump;
                // without a box it falls back to 1.
                burstFrom_ = box ? box->rect().localScale() : tr::Vec3{1, 1, 1};
                break;
            case Step::Burst:
                if (now - stepStart_ < kBurstSeconds) {
                    // The growth is timed by kBurstSpan but the step by kBurstSeconds, so the
                    // clamp keeps the scale from passing kBurstScale. Halfway through the span, t
                    // is 0.5 and each axis is midway between its start and kBurstScale.
                    float t = std::clamp(float((now - stepStart_) / kBurstSpan), 0.0f, 1.0f);
                    tr::Vec3 s = burstFrom_;
                    if (box)
                        box->rect().setLocalScale(tr::Vec3{s.x + (kBurstScale - s.x) * t,
                                                           s.y + (kBurstScale - s.y) * t,
                                                           s.z + (kBurstScale - s.z) * t});
                    // One frame: any moment after this one.
                    resumeAt_ = now + kSlack * 2;
                    return;
                }
                setActive(animatedGiftBox, false);
                setActive(reward, true);
                step_ = Step::Count;
                break;
            case Step::Count:
                // Shows one number per pass. For a target of 3 the label reads 1, 2, 3; count_
                // then becomes 4 to mark the settling wait as begun, and the pass after that wait
                // finishes. A target of 0 goes straight to the settling wait.
                if (count_ < target_) {
                    ++count_;
                    if (tr::Text* label = rewardText.get()) label->setText(std::to_string(count_));
                    resumeAt_ = now + kCountStep;
                    return;
                }
                if (count_ == target_) {
                    ++count_;  // the counting is over: the settling wait follows
                    resumeAt_ = now + kSettleSeconds;
                    return;
                }
                finish();
                return;
            case Step::None:
                return;
        }
    }
}

// Ends the animation and opens the claim. cacheValue holds only the amount this reveal showed, not
// the whole bank, so gifts banked meanwhile stay there.
void GetRewardPopup::finish() {
    step_ = Step::None;
    setActive(congratsText, true);
    setActive(sunburst, true);
    if (tr::Button* claim = btnClaim.get()) claim->gameObject().setActive(true);
    playRewardTrigger();
    spinRays();
    isRewarding = false;
    cacheValue = target_;
    claimable_ = true;
    // Copied to a local so that the queued task does not need this popup, which may be gone when
    // it runs.
    bool showAds = showAds_;
    SManager::RunOnMainThread([showAds] {
        SAudioHook::PlayGetReward();
        if (showAds && SAdsManager::HasInstance()) SAdsManager::Instance()->ShowInterstitial(true);
    });
}

void GetRewardPopup::OnButtonClaim() {
    SAudioHook::PlayButton();
    // Only a finished reveal pays, and only once.
    if (!claimable_) return;
    claimable_ = false;
    // The host grants the gift on this event; the amount travels as a 32-bit integer.
    if (SListenerManager* bus = SListenerManager::Instance())
        bus->Broadcast(SListenType::FINISHED_DAILY_REWARD, std::int32_t(cacheValue));
    tr::Prefs& prefs = engine().prefs();
    // Takes off only what was paid: with 55 banked and 20 shown, 35 remain for ShowUnclaimed. The
    // floor of zero keeps the bank from going negative.
    prefs.setInt(PLAY_PREF_DAILY_UNCLAIMED, std::max(0, Unclaimed() - cacheValue));
    prefs.save();
    gameObject().setActive(false);
    SPopupEvents::Record("s_reward_claim");
}

// Ignored while a reveal runs, so the animation cannot be closed halfway. Hiding a finished one
// leaves its amount banked.
void GetRewardPopup::Hide() {
    if (isRewarding) return;
    if (tr::Button* claim = btnClaim.get()) claim->gameObject().setActive(false);
    gameObject().setActive(false);
}

void GetRewardPopup::onDisable() {
    // A deactivated panel ends its reveal; what was handed over stays banked for the next show.
    stopRoutine();
}

void GetRewardPopup::onDestroy() {
    stopRoutine();
}

// Ends the steps and the tweens in whatever state they are; the bank is not touched. The display
// returns to scale 1 because its swell may be cut off midway.
void GetRewardPopup::stopRoutine() {
    step_ = Step::None;
    isRewarding = false;
    tr::Tweens& tweens = engine().tweens();
    if (tr::GameObject* rays = sunburst.get()) tweens.kill(tag(*rays));
    if (tr::GameObject* display = reward.get()) {
        tweens.kill(tag(*display));
        display->rect().setLocalScale(1.0f);
    }
}

// The instance id names the node's tweens, so stopRoutine can end them without keeping the
// sequences.
std::string GetRewardPopup::tag(const tr::GameObject& node) const {
    return std::to_string(node.instanceId());
}

void GetRewardPopup::playRewardTrigger() {
    tr::GameObject* display = reward.get();
    if (!display) return;
    tr::Tweens& tweens = engine().tweens();
    tr::RectTransform& r = display->rect();
    // Starts from rest, so a trigger swells from 1 to 1.25 and back whatever scale was left
    // before.
    r.setLocalScale(1.0f);
    tweens.sequence()
        ->append(tr::scaleTo(tweens, r, kTriggerScale, kTriggerHalf)->setEase(tr::Ease::OutQuad))
        ->append(tr::scaleTo(tweens, r, 1.0f, kTriggerHalf)->setEase(tr::Ease::InOutSine))
        ->setTag(tag(*display))
        ->setTarget(tr::Handle<tr::Object>(display));
}

// Turns the rays without end until stopRoutine kills the tween by its tag. A full turn ends at the
// angle it began with, and the linear ease keeps the speed even, so the loop shows no seam.
void GetRewardPopup::spinRays() {
    tr::GameObject* rays = sunburst.get();
    if (!rays) return;
    tr::Tweens& tweens = engine().tweens();
    tr::Handle<tr::GameObject> target(rays);
    tweens
        .tweenFloat(
            [target](float degrees) {
                if (tr::GameObject* r = target.get()) r->rect().setRotation(degrees);
            },
            0.0f, -360.0f, kRayTurnSeconds)
        ->setEase(tr::Ease::Linear)
        ->setLoops(-1)
        ->setTag(tag(*rays))
        ->setTarget(tr::Handle<tr::Object>(rays));
}

}  // namespace InHouseSDK
