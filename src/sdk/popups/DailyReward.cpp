/*
 * Runs the daily gift as a small state machine worked out afresh on each update from two stored
 * preferences: the next-reward moment and the flag that the video was used. Create finds or builds
 * the popup, onUpdate lays out its panels for the current state, and the two buttons change the
 * preferences and so the state. A claim pays at once through Reveal, while a video pays later,
 * when the bus reports it to OnListen_RewardedVideo. Reveal hands the amount to the GetRewardPopup
 * on the pReward panel, which banks and publishes it.
 */
#include "sdk/popups/DailyReward.h"

#include <cstdio>

#include "foundation/bus/SListenerManager.h"
#include "platform/assets/Templates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/tween/TweenTargets.h"
#include "sdk/ads/SAdsManager.h"
#include "sdk/core/SAudioHook.h"
#include "sdk/core/SConstant.h"
#include "sdk/core/SManager.h"
#include "sdk/popups/GetRewardPopup.h"
#include "sdk/popups/SPopupEvents.h"

namespace InHouseSDK {

namespace {

// The wobble: right, across to the left, back to rest, a breath.
constexpr float kWobbleRight = 10.0f;
// Measured from the rest position, not from the right end: a label resting at x 100 goes to 110,
// then 80, then back to 100.
constexpr float kWobbleLeft = -20.0f;
// In seconds. Crossing covers 30 units against 10 on the way out, hence the longer time; one round
// takes 4.5 s.
constexpr double kWobbleOut = 1.0, kWobbleAcross = 2.0, kWobbleBack = 1.0, kWobbleRest = 0.5;
// The toast of a missing video: 2 s rising over 300 units.
constexpr float kToastSeconds = 2.0f;
constexpr float kToastRise = 300.0f;

// The instance id serves as the tween tag, so one label's tweens can be killed without touching
// those of the other.
std::string idText(const tr::Object& target) {
    return std::to_string(target.instanceId());
}

}  // namespace

// Reuses a DailyReward already on the framework's layer and instantiates the template only when
// there is none, so repeated calls do not stack popups. Either way the popup is brought to the
// front and shown before it is returned; callers must expect null.
DailyReward* DailyReward::Create() {
    SManager* sdk = SManager::Instance();
    if (!sdk) return nullptr;
    // The update dialog locks the app: nothing opens over it.
    if (sdk->IsFocreUpdate) return nullptr;
    // The layer is made on demand, so the popup can be the first thing put on it.
    if (!sdk->containerUI) sdk->CreateSDKContainer();
    tr::GameObject* layer = sdk->containerUI.get();
    if (!layer) {
        tr::Log::error("DailyReward: no framework layer to put the popup on");
        return nullptr;
    }
    DailyReward* popup = nullptr;
    for (tr::GameObject* child : layer->children())
        if (DailyReward* made = child->getComponent<DailyReward>()) popup = made;
    if (!popup) {
        std::string path = std::string(TEMPLATE_PATH) + (sdk->IsEN() ? "-en" : "-vn");
        tr::Templates& templates = sdk->engine().templates();
        if (!templates.exists(path)) {
            tr::Log::error("DailyReward: the template " + path + " is missing");
            return nullptr;
        }
        tr::TemplateResult made = templates.instantiate(path, layer);
        if (!made) return nullptr;
        popup = made.root->getComponent<DailyReward>();
        // The instance already hangs on the layer, so it is destroyed here; otherwise each further
        // call would leave another one there.
        if (!popup) {
            tr::Log::error("DailyReward: " + path + " does not carry a DailyReward");
            made.root->destroyImmediate();
            return nullptr;
        }
        // The host offers the video: without its button the offer could not be taken.
        if (tr::Button* video = popup->btnVideo.get()) video->gameObject().setActive(true);
    }
    popup->Init();
    popup->Show({});
    return popup;
}

// Keeps the designer's positions and claim text before anything moves or overwrites them: the
// wobble starts from and returns to these positions, and the countdown replaces the text. The
// button listeners hold a handle instead of `this`, so a click after the popup is gone does
// nothing.
void DailyReward::onCreate() {
    gameObject().setName(SConstant::NAME_SDK_DAILY_REWARD);
    if (tr::Text* label = lblDaily.get()) {
        posText = label->rect().localPosition();
        defaultText = label->text();
    }
    if (tr::Text* label = lblVideo.get()) posText_Video = label->rect().localPosition();
    tr::Handle<DailyReward> self(this);
    if (tr::Button* daily = btnDaily.get())
        daily->onClick().addListener(
            [self] {
                if (DailyReward* popup = self.get()) popup->OnButtonReward();
            },
            "DailyReward.OnButtonReward");
    if (tr::Button* video = btnVideo.get()) {
        video->onClick().addListener(
            [self] {
                if (DailyReward* popup = self.get()) popup->OnButtonVideo();
            },
            "DailyReward.OnButtonVideo");
        // Hidden until Create turns it on for an instance it has made.
        video->gameObject().setActive(false);
    }
    if (tr::GameObject* panel = pReward.get()) panel->setActive(false);
    if (sprBoxes.empty()) {
        tr::Log::error("DailyReward: the template lists no gift box pictures");
    } else if (tr::Image* box = imgBox.get()) {
        // The upper bound is exclusive, so the index stays inside the list. The picture is drawn
        // once per instance and passed on by BoxPicture, so the reveal opens the same box the
        // player saw.
        box->setSprite(sprBoxes[size_t(engine().random().range(0, int(sprBoxes.size())))]);
    }
}

void DailyReward::onEnable() {
    SListenerManager* bus = SListenerManager::Instance();
    if (!bus) return;
    bus->Init(false);
    // onDisable must build the same object and method pair to take this registration off again.
    bus->Register(SListenType::ADS_VIDEO_REWARDED, Handler(this, &DailyReward::OnListen_RewardedVideo));
}

void DailyReward::onDisable() {
    if (!SListenerManager::HasInstance()) return;
    SListenerManager::Instance()->Unregister(SListenType::ADS_VIDEO_REWARDED,
                                             Handler(this, &DailyReward::OnListen_RewardedVideo));
}

void DailyReward::Init() {
    gameObject().setAsLastSibling();
}

void DailyReward::Show(const std::any& data) {
    SDKBasePopup::Show(data);
    // The wobble was stopped by Hide: make the layout again.
    isRunningAni = false;
    tr::GameObject* panel = pReward.get();
    GetRewardPopup* reveal = panel ? panel->getComponent<GetRewardPopup>() : nullptr;
    // An active panel is left alone, since a reveal may be running on it. A closed one with a
    // banked amount opens again, so an unclaimed gift returns with the next Show.
    if (reveal && !panel->activeSelf() && reveal->Unclaimed() > 0) {
        panel->setActive(true);
        reveal->ShowUnclaimed(BoxPicture());
    }
}

void DailyReward::Hide() {
    SDKBasePopup::Hide();
    KillWobble();
}

// Wall-clock time, so the interval also runs while the app is closed.
DateTime DailyReward::Now() const {
    return StoredDate::FromUnixMillis(engine().time().wallMillis());
}

Ticks DailyReward::Interval() const {
    using namespace std::chrono;
    return duration_cast<Ticks>(hours(rewardIntervalHours) + minutes(rewardIntervalMinutes) +
                                seconds(rewardIntervalSeconds));
}

// No stored text, or text StoredDate cannot read, gives now, which CanRewardNow takes as
// claimable. With a 6 h interval, a stored moment 8 h ahead is answered as 6 h ahead, and one 2 h
// ahead is returned as it is.
DateTime DailyReward::GetNextRewardTime() {
    DateTime now = Now();
    std::string text = engine().prefs().getString(SConstant::PLAY_PREF_DAILY_TIME, "");
    if (text.empty()) return now;
    std::optional<DateTime> stored = StoredDate::Read(text);
    if (!stored) return now;
    DateTime latest = now + Interval();
    return *stored < latest ? *stored : latest;
}

// Saved at once, so a claim still counts if the app is closed right after it.
void DailyReward::StoreNextRewardTime(DateTime time) {
    tr::Prefs& prefs = engine().prefs();
    prefs.setString(SConstant::PLAY_PREF_DAILY_TIME, StoredDate::Write(time));
    prefs.save();
}

void DailyReward::ResetNextRewardTime() {
    StoreNextRewardTime(Now() + Interval());
}

// Both ends can be drawn: the defaults 20 and 50 become range(20, 51), whose upper bound is
// exclusive. A maximum below the minimum gives the minimum.
int DailyReward::GetRandomReward() {
    if (maxRewardValue < minRewardValue) return minRewardValue;
    return engine().random().range(minRewardValue, maxRewardValue + 1);
}

bool DailyReward::IsWatchVideoAds() {
    return engine().prefs().getInt(SConstant::PLAY_PREF_DAILY_TIME_VIDEO_ADS, 0) == 1;
}

void DailyReward::SetWatchVideoAds(bool isWatch) {
    tr::Prefs& prefs = engine().prefs();
    prefs.setInt(SConstant::PLAY_PREF_DAILY_TIME_VIDEO_ADS, isWatch ? 1 : 0);
    prefs.save();
}

// The moment is tested first, so once it has passed the gift is claimable whether or not the video
// was used. The flag only decides between offering the video and counting down.
DailyReward::State DailyReward::CurrentState() {
    if (CanRewardNow()) return State::Claimable;
    return IsWatchVideoAds() ? State::Waiting : State::VideoOffer;
}

std::string DailyReward::CountdownText() {
    using namespace std::chrono;
    Ticks left = TimeUntilReward();
    // A moment already passed counts as zero, never negative. Fractions of a second are dropped,
    // so the last second reads 00:00:00.
    long long total = left > Ticks::zero() ? duration_cast<seconds>(left).count() : 0;
    char text[64];
    // For 90061 s this prints 25:01:01: 90061 / 3600 is 25, 1501 % 60 is 1 and 90061 % 60 is 1.
    std::snprintf(text, sizeof text, "%s %02lld:%02lld:%02lld", SPopupEvents::IsEN() ? "REWARD IN" : "ĐỢI",
                  total / 3600, total / 60 % 60, total % 60);
    return text;
}

// Waiting needs new text on each update, while the other two states are laid out once and then
// left to their wobble. Clearing isRunningAni forces a new layout, which is how Show and the
// buttons ask for one.
void DailyReward::onUpdate() {
    State state = CurrentState();
    if (state == State::Waiting) {
        if (tr::Text* label = lblDaily.get()) label->setText(CountdownText());
        WaitToReward();
        return;
    }
    // The layout is made again when the state changes under it (the moment passing during the
    // video offer), not only after a button.
    if (isRunningAni && state == layoutState_) return;
    bool claimable = state == State::Claimable;
    if (tr::GameObject* panel = pDaily.get()) panel->setActive(claimable);
    if (tr::GameObject* panel = pVideoAds.get()) panel->setActive(!claimable);
    if (claimable) {
        if (tr::Text* label = lblDaily.get()) {
            // Puts the claim text back over a countdown that may have been written to the same
            // label.
            label->setText(defaultText);
            DoAnimationReward(*label, posText);
        }
    } else if (tr::Text* label = lblVideo.get()) {
        DoAnimationReward(*label, posText_Video);
    }
    isRunningAni = true;
    layoutState_ = state;
}

// Starts the endless wobble of one label, first putting it at `pos` and ending the previous
// sequence. Without that, two tweens would pull at the same x, or the new one would start from a
// displaced label.
void DailyReward::DoAnimationReward(tr::Text& target, tr::Vec3 pos) {
    tr::RectTransform& r = target.rect();
    r.setLocalPosition(pos);
    tr::Tweens& tweens = engine().tweens();
    if (mySeq) tweens.kill(mySeq);
    tweens.kill(idText(target));
    tr::Handle<tr::Text> label(&target);
    mySeq = tweens.sequence()
                ->append(tr::moveLocalX(tweens, r, pos.x + kWobbleRight, kWobbleOut))
                ->append(tr::moveLocalX(tweens, r, pos.x + kWobbleLeft, kWobbleAcross))
                ->append(tr::moveLocalX(tweens, r, pos.x, kWobbleBack))
                ->appendCallback([label, pos] {
                    // Sets the exact rest position after each round; the handle covers a label
                    // destroyed meanwhile.
                    if (tr::Text* l = label.get()) l->rect().setLocalPosition(pos);
                })
                ->appendInterval(kWobbleRest)
                ->setLoops(-1)
                ->setTag(idText(target))
                ->setTarget(tr::Handle<tr::Object>(&target));
}

// Stops both labels whichever was moving, and leaves mySeq set; only WaitToReward clears it.
void DailyReward::KillWobble() {
    tr::Tweens& tweens = engine().tweens();
    if (mySeq) tweens.kill(mySeq);
    // Back at rest, not wherever the wobble was.
    if (tr::Text* label = lblDaily.get()) {
        tweens.kill(idText(*label));
        label->rect().setLocalPosition(posText);
    }
    if (tr::Text* label = lblVideo.get()) {
        tweens.kill(idText(*label));
        label->rect().setLocalPosition(posText_Video);
    }
}

// Called on each update while waiting, but acts only when mySeq is set: the first call stops the
// wobble and swaps the video panel for the daily one, whose label carries the countdown. Clearing
// mySeq makes the following calls return at once.
void DailyReward::WaitToReward() {
    if (!mySeq) return;
    KillWobble();
    mySeq = nullptr;
    if (tr::GameObject* panel = pVideoAds.get()) panel->setActive(false);
    if (tr::GameObject* panel = pDaily.get()) panel->setActive(true);
}

void DailyReward::OnButtonReward() {
    SAudioHook::PlayButton();
    if (!CanRewardNow()) return;
    isRunningAni = false;
    // A claim opens a new interval, so the video may be offered again. The flag and the new moment
    // are stored before the reveal, so a second press finds CanRewardNow false.
    SetWatchVideoAds(false);
    ResetNextRewardTime();
    Reveal(GetRandomReward(), true);
}

void DailyReward::OnButtonVideo() {
    SAudioHook::PlayButton();
    SAdsManager* ads = SAdsManager::HasInstance() ? SAdsManager::Instance() : nullptr;
    if (ads && ads->IsReadyRewarded()) {
        isRunningAni = false;
        SetWatchVideoAds(true);
        SPopupEvents::Record("s_reward_video");
        // Set before the ad is shown, so a reward reported during the call itself is accepted.
        awaitingVideo_ = true;
        ads->ShowRewardVideo(SConstant::VIDEO_REWARDED_CODE_DAILY);
        return;
    }
    if (SManager* sdk = SManager::Instance())
        sdk->ShowMessage(SPopupEvents::IsEN() ? "Video Ads isn't loaded." : "Quảng cáo vẫn chưa được tải.",
                         kToastSeconds, kToastRise);
}

void DailyReward::OnListen_RewardedVideo(const Payload& v) {
    const bool* earned = std::get_if<bool>(&v);
    // A payload of another type, or false, pays nothing.
    if (!earned || !*earned) return;
    SAdsManager* ads = SAdsManager::HasInstance() ? SAdsManager::Instance() : nullptr;
    // Rewarded videos shown for other purposes report on the same bus event; the code tells ours
    // apart.
    if (!ads || ads->RewardCode != SConstant::VIDEO_REWARDED_CODE_DAILY) return;
    // One show pays once, however often its network reports the reward.
    if (!awaitingVideo_) return;
    awaitingVideo_ = false;
    // No interstitial after this reveal: the player has just watched a video.
    Reveal(GetRandomReward(), false);
}

// The panel is activated before the reveal starts, because GetRewardPopup drops a running reveal
// when it is disabled.
void DailyReward::Reveal(int amount, bool showAds) {
    tr::GameObject* panel = pReward.get();
    if (!panel) return;
    panel->setActive(true);
    if (GetRewardPopup* reveal = panel->getComponent<GetRewardPopup>())
        reveal->Show(amount, BoxPicture(), showAds);
}

std::string DailyReward::BoxPicture() const {
    tr::Image* box = imgBox.get();
    return box ? box->sprite() : std::string();
}

}  // namespace InHouseSDK
