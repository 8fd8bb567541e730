#pragma once
// One result row of the results popup: the player's letter, a bar that fills to the player's share
// of the top count, the count itself and the player's taps per second, revealed by a short animation.

#include <string>

#include "game/UserModel.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace tap_race {

class UserScore : public tr::Component {
  public:
    static constexpr float kFillShare = 0.7f;  // of the animation's length, for the bar to fill
    static constexpr float kRestShare = 0.3f;  // then a pause before the labels come in

    // Designer-set. The bar runs from 0 to 1 (name spelled so).
    tr::Handle<tr::Slider> slProgess;
    tr::Handle<tr::Text> tmpName, tmpScore;
    // Designer-set, may be empty: the taps per second, shown with the count.
    tr::Handle<tr::Text> tmpRate;

    UserModel data;
    // The count divided by the top count; 0 when the top count is 0.
    float progress = 0;

    // Fills the row for `v` with an empty bar and hidden labels, ready to animate. With the match's
    // length in seconds the row also gives the taps per second; without one it has no rate.
    void InitData(const UserModel& v, int maxScore, int matchSeconds = 0);
    // Fills the bar over 0.7 x dt, shows the count, and after 0.3 x dt more the name too.
    void DoAnimationShow(float dt);
    void ShowFullUI();

    // "29.0/s": the count over the seconds to one decimal, a half rounded up; "" without seconds.
    static std::string RateText(int count, int seconds);

    static void Describe(tr::ComponentInfo<UserScore>& info);

  private:
    void SetBar(float value);
    std::string rateText;
};

}  // namespace tap_race
