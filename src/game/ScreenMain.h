#pragma once
// The shared board the players tap on: shows the tap-zone layout for the match's player count, runs
// the countdown and the match clock, and at the time-out reports the top score, closes the curtains
// and opens the results.

#include <any>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/bus/Payload.h"
#include "game/Area.h"
#include "game/CountTimeUI.h"
#include "game/Timer.h"
#include "platform/ui/Image.h"
#include "ui/BaseScreen.h"

namespace tap_race {

class ScreenMain : public BaseScreen {
  public:
    static constexpr int kCountdownFrom = 3;
    static constexpr double kCurtainSeconds = 0.7;

    // Designer-set.
    tr::Handle<tr::GameObject> gArea;   // its direct children are the layouts
    tr::Handle<tr::GameObject> gBlock;  // the blocking layer that holds the curtains
    tr::Handle<Timer> scrTimer;
    tr::Handle<CountTimeUI> timeUI;
    tr::Handle<tr::Image> imgPurdah_1;  // comes up from below
    tr::Handle<tr::Image> imgPurdah_2;  // comes down from above
    // "GO!" as the counting starts (designer-set, optional): it grows and fades in kGoSeconds.
    tr::Handle<tr::Text> tmpGo;
    static constexpr float kGoSeconds = 0.6f;
    // The clock, the countdown and "GO!" (designer-set, optional): placed where the zones of the
    // layout in play meet.
    tr::Handle<tr::GameObject> gMiddle;

    void Init() override;
    void Show(const std::any& data) override;
    void Hide() override;
    void Clear() override {}
    void OnClickedBackButton() override {}

    void StartGame();
    void ClearGame();
    void HideAllAreas();
    // The zones' badges and counts: off under a popup, on for play and for a peek at the board.
    void ShowBoardDetails(bool on);
    // The same on the game's screen, when it has been made.
    static void showBoardDetailsOfScreen(bool on);
    void OnListen_TimeOut(const InHouseSDK::Payload& v);
    void DoAnimationEnd(std::function<void()> callback);

    // The layout of the current match, or none.
    Area* CurArea() const { return curArea.get(); }
    const std::vector<tr::Handle<Area>>& Areas() const { return areas; }
    // The highest count among the zones of the current layout; 0 without a layout or zones.
    int TopScore() const;

    // Lays the board out for the screen's shape: every zone in its wide or tall place with its key, the
    // middle texts where the zones meet, and two-sided while a zone of the layout faces the top. Runs at
    // every Show and again whenever the screen turns.
    void ApplyBoardLayout();
    // Side by side and upright on a screen wider than it is tall.
    static bool IsWide(tr::Vec2 screen) { return screen.x > screen.y; }
    bool IsTwoSided() const { return twoSided; }

    static void Describe(tr::ComponentInfo<ScreenMain>& info);

  protected:
    void onUpdate() override;

  private:
    void SetClockVisible(bool on);
    void ShowGo();
    bool AnyZoneFacesTop() const;
    void PlaceMiddle();

    tr::Handle<Area> curArea;
    std::vector<tr::Handle<Area>> areas;
    std::optional<bool> laidOutWide;
    bool twoSided = false;
};

}  // namespace tap_race
