#pragma once
// One result row of the results popup: the player's letter, a bar that fills to the player's share
// of the top count, and the count itself, revealed by a short animation.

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

    UserModel data;
    // The count divided by the top count; 0 when the top count is 0.
    float progress = 0;

    // Fills the row for `v` with an empty bar and hidden labels, ready to animate.
    void InitData(const UserModel& v, int maxScore);
    // Fills the bar over 0.7 x dt, shows the count, and after 0.3 x dt more the name too.
    void DoAnimationShow(float dt);
    void ShowFullUI();

    static void Describe(tr::ComponentInfo<UserScore>& info);

  private:
    void SetBar(float value);
};

}  // namespace tap_race
