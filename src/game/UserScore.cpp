/*
 * Fills a result row, then reveals it in timed steps. InitData stores the record, the bar's share
 * and the rate text and hides the labels; DoAnimationShow reads that stored state, so InitData has
 * to run first. ShowFullUI sets the finished look and also serves as the animation's last step.
 * Both InitData and DoAnimationShow kill the row's earlier sequence by its tag.
 */
#include "game/UserScore.h"

#include <string>

#include "game/DataManager.h"
#include "game/TweenTag.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Image.h"

namespace tap_race {
namespace {

void SetShown(tr::Text* label, bool on) {
    if (label) label->gameObject().setActive(on);
}

}  // namespace

std::string UserScore::RateText(int count, int seconds) {
    if (seconds <= 0 || count < 0) return {};
    // Whole tenths in integers, so 7 taps in 20 s read 0.4 on every machine.
    long long tenths = (20LL * count + seconds) / (2LL * seconds);
    // Adding `seconds` before dividing by twice `seconds` rounds a half up: 7 taps in 20 s is (140
    // + 20) / 40 = 4 tenths, so "0.4/s".
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "/s";
}

void UserScore::InitData(const UserModel& v, int maxScore, int matchSeconds) {
    // Stopped first, since a sequence still running from an earlier reveal would show the labels
    // again after they are hidden below.
    engine().tweens().kill(TweenTag(gameObject()));
    data = v;
    // A score of 30 against a top of 40 gives 0.75; the check avoids dividing by zero when nobody
    // tapped.
    progress = maxScore != 0 ? float(v.Score) / float(maxScore) : 0.0f;
    tr::Text* name = tmpName.get();
    tr::Text* score = tmpScore.get();
    if (name) name->setText(v.Name);
    if (score) score->setText(std::to_string(v.Score));
    // Empty when matchSeconds is 0, and the reveal steps test for that to keep the rate label
    // hidden.
    rateText = RateText(v.Score, matchSeconds);
    if (tr::Text* rate = tmpRate.get()) rate->setText(rateText);
    SetBar(0);
    SetShown(name, false);
    SetShown(score, false);
    SetShown(tmpRate.get(), false);
    GameConfig* config = gameConfig();
    // Only the colours depend on the config, so the row is already filled and ready to animate
    // here.
    if (!config) return;
    tr::Color colour = config->NameColor(v.Id);
    if (name) name->setColor(colour);
    // The bar wears the player's colour too, so a row reads at a glance.
    if (tr::Slider* bar = slProgess.get())
        if (tr::GameObject* fill = bar->fillRect())
            if (auto* image = fill->getComponent<tr::Image>()) image->setColor(colour);
}

void UserScore::DoAnimationShow(float dt) {
    tr::Tweens& tweens = engine().tweens();
    std::string tag = TweenTag(gameObject());
    tweens.kill(tag);
    auto sequence = tweens.sequence()->setTag(tag)->setTarget(tr::Handle<tr::Object>(this));
    if (tr::Slider* bar = slProgess.get()) {
        tr::Handle<tr::Slider> target(bar);
        sequence->append(tr::valueTo(
                             tweens, *bar, [target] { return target ? target->value() : 0.0f; },
                             [target](float v) {
                                 if (tr::Slider* s = target.get()) s->setValueWithoutNotify(v);
                             },
                             progress, double(kFillShare * dt))
                             ->setEase(tr::Ease::InOutExpo));
    } else {
        // Without a bar the same time still passes, so the labels appear at the same moments as in
        // other rows.
        sequence->appendInterval(double(kFillShare * dt));
    }
    sequence->appendCallback([this] {
        SetBar(progress);
        SetShown(tmpScore.get(), true);
        SetShown(tmpRate.get(), !rateText.empty());
    });
    // With dt at 2 the count shows after 1.4 s and the name after 0.6 s more.
    sequence->appendInterval(double(kRestShare * dt));
    sequence->onComplete([this] { ShowFullUI(); });
}

void UserScore::ShowFullUI() {
    SetShown(tmpName.get(), true);
    SetShown(tmpScore.get(), true);
    SetShown(tmpRate.get(), !rateText.empty());
    SetBar(progress);
}

void UserScore::SetBar(float value) {
    if (tr::Slider* bar = slProgess.get()) bar->setValueWithoutNotify(value);
}

void UserScore::Describe(tr::ComponentInfo<UserScore>& info) {
    info.field("slProgess", &UserScore::slProgess)
        .field("tmpName", &UserScore::tmpName)
        .field("tmpScore", &UserScore::tmpScore)
        .field("tmpRate", &UserScore::tmpRate);
}

}  // namespace tap_race
