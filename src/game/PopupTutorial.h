#pragma once
// The first-start tutorial over the play screen: a looping picture of a hand tapping a button
// (three quick taps, then a rest) and, after a short wait, the button that starts the first match.

#include <any>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "ui/BasePopup.h"

namespace tap_race {

class PopupTutorial : public BasePopup {
  public:
    static constexpr double kPlayButtonDelay = 2.0;
    static constexpr double kLeadSeconds = 1.0;  // still, before the taps
    static constexpr int kTaps = 3;
    static constexpr double kDownSeconds = 0.2;
    static constexpr double kUpSeconds = 0.1;
    static constexpr double kRestSeconds = 2.0;  // still, after the taps

    // Designer-set. Element 0 of each pair is shown during a tap, element 1 between taps.
    tr::Handle<tr::Image> imgButton, imgHand;
    std::vector<std::string> handSprs, buttonSprs;
    tr::Handle<tr::GameObject> btnPlay;

    void Init() override { BasePopup::Init(); }
    void Show(const std::any& data) override;
    void Hide() override;
    void Clear() override {}
    void OnClickedBackButton() override {}
    void OnChangeLanguage() override {}

    void OnClickedPlayButton();
    void DoAnimationTut();

    static void Describe(tr::ComponentInfo<PopupTutorial>& info);

  private:
    void ShowFrame(size_t index);
};

}  // namespace tap_race
