#pragma once
// The results popup: ranks the players of the match that just ended, fills one result row each,
// names the winners with their badges (or declares a draw), then offers play again, rate, more
// games, the leaderboard and a press-and-hold peek at the board. It may ask for an interstitial.

#include <any>
#include <vector>

#include "game/UserArea.h"
#include "game/UserScore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/BasePopup.h"

namespace tap_race {

class PopupOver : public BasePopup {
  public:
    static constexpr double kDropSeconds = 0.5;
    static constexpr float kRowSeconds = 0.7f;
    static constexpr double kStatusDelay = 1.2;   // after the rows start, the status appears
    static constexpr double kButtonsDelay = 0.5;  // and after that the buttons
    // More opens than this (or a rating) before interstitials are asked for.
    static constexpr int kOpensBeforeAds = 2;

    // Designer-set. One row per possible player, used in ranking order.
    std::vector<tr::Handle<UserScore>> scores;
    tr::Handle<tr::Text> tmpStatus;
    tr::Handle<tr::GameObject> gButtons, gStatus, gContainer, gWinner, gTut, btnPlay, imgSearch;
    // The badge template: a hidden single-image child of gWinner, copied when more badges are needed.
    tr::Handle<tr::Image> imgName;
    // Gaps between two badges of the winners' row and between two result rows (canvas units);
    // designer-set. The shown badges and rows are stacked centred in their parents.
    float badgeSpacing = 24;
    float rowSpacing = 18;

    // The zones of the match, highest count first (ties keep player order); made at Show.
    std::vector<tr::Handle<UserArea>> users;
    std::vector<tr::Handle<UserScore>> curScores;
    float defaultPosY = 0;

    void Init() override;
    // `data`: the `const UserAreaList*` of the match's layout (a `UserAreaList*` is taken too).
    void Show(const std::any& data) override;
    void Hide() override;
    void Clear() override {}
    void OnClickedBackButton() override {}
    void OnChangeLanguage() override {}

    void OnClickedAgainButton();
    void OnClickedRateButton();
    void OnClickedMoreButton();
    void OnClickedLeaderButton();
    // The preview control's press (name spelled so): hides the panel to show the board.
    void OnPoinDownPreview();
    // Its release: the panel comes back, so the preview is a press-and-hold peek.
    void OnPoinUpPreview();

    void HideAllScore();
    void HideAllName();
    tr::Image* GetNewName();
    void SetStatus();
    bool IsDraw() const;
    std::vector<UserArea*> GetWinners() const;
    void DoAnimationShow();
    void DoAnimationStatistics();
    // The end of the entrance asks for an interstitial only once the app has been rated (stored or
    // in this run) or opened more than twice.
    bool shouldRequestInterstitial() const;

    static void Describe(tr::ComponentInfo<PopupOver>& info);

  protected:
    double entranceSeconds() const override { return kDropSeconds; }

  private:
    static int scoreOf(const tr::Handle<UserArea>& zone);
    // The end of the entrance: buttons, preview, hint, and maybe an interstitial.
    void showButtons();
    // How far above its resting height the panel starts, so it begins wholly off screen.
    float dropOffset() const;
    void layoutBadges();
    void layoutRows();
    // The panel as tall as the rows shown (and the badges, none in a draw) need, centred where it
    // was designed: what lies above the rows keeps its distance from the top edge, what lies below
    // them (the buttons, and the pill and hint under the panel) from the bottom edge.
    void fitPanel();
    void readDesign();
    // How much lower the status's lowest edge lies with the badges' row than without it.
    float badgesExtent() const;
    // The dimmed background, cleared while the board is peeked at.
    void setDimmed(bool on);
    // The peek pill, see-through while it is held so that no count of the board lies under it.
    void setPeekPillShown(bool on);

    tr::Color dimColor = kDimColor;

    // The design, read at Init: a node and its height in its parent.
    struct Placed {
        tr::Handle<tr::GameObject> node;
        float y = 0;
    };
    std::vector<Placed> aboveRows_, belowRows_;
    tr::Handle<tr::GameObject> rows_;
    float designedHeight_ = 0, designedRowsY_ = 0, designedRowsHeight_ = 0;
};

}  // namespace tap_race
