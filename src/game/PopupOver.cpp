/*
 * Ranks the zones handed to Show and reveals the result in timed stages. Show copies and sorts the
 * zones into users, fills the rows and fits the panel, then starts the entrance. DoAnimationShow
 * drops the panel, its completion runs DoAnimationStatistics, and the completion of that runs
 * showButtons. The geometry read at Init is the base of every later fit, so matches played in a
 * row do not add up their changes. Hide stops both tween sequences.
 */
#include "game/PopupOver.h"

#include <algorithm>
#include <string>

#include "foundation/layout/StackLayout.h"
#include "game/AnalyticsLabel.h"
#include "game/Area.h"
#include "game/AudioManager.h"
#include "game/DataManager.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "game/ScreenMain.h"
#include "game/TweenTag.h"
#include "game/UiSounds.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PressGate.h"
#include "sdk/ads/SAdsManager.h"
#include "sdk/core/SDataManager.h"
#include "sdk/core/SManager.h"
#include "sdk/services/SNativeMobile.h"

namespace tap_race {
namespace {

// An any_cast matches the stored type exactly and does not add const, so each pointer type needs
// its own cast. Given a pointer, the cast yields null on a mismatch instead of throwing, so a
// foreign payload ends as null.
const UserAreaList* zonesOf(const std::any& data) {
    if (auto* zones = std::any_cast<const UserAreaList*>(&data)) return *zones;
    if (auto* zones = std::any_cast<UserAreaList*>(&data)) return *zones;
    return nullptr;
}

InHouseSDK::SNativeMobile* Native() {
    InHouseSDK::SManager* sdk = InHouseSDK::SManager::Instance();
    return sdk ? sdk->Native() : nullptr;
}

}  // namespace

int PopupOver::scoreOf(const tr::Handle<UserArea>& zone) {
    const UserModel* model = zone ? zone->Data() : nullptr;
    return model ? model->Score : 0;
}

void PopupOver::Init() {
    BasePopup::Init();
    curScores.clear();
    // The resting height has to be read before the first entrance moves the panel, as the drop
    // both starts from and ends at this value.
    if (tr::GameObject* panel = gContainer.get()) defaultPosY = panel->rect().localPosition().y;
    readDesign();
    if (tr::Image* badge = imgName.get()) badge->gameObject().setActive(false);
    if (auto* background = getComponent<tr::Image>()) dimColor = background->color();
}

// Rows, badges and lists of the last match are cleared first, so fewer players leave no stale row.
// A payload without a zone list ends there, before any layout or entrance.
void PopupOver::Show(const std::any& data) {
    BasePopup::Show(data);
    ScreenMain::showBoardDetailsOfScreen(false);
    tr::setActive(imgSearch.get(), false);
    HideAllScore();
    HideAllName();
    curScores.clear();
    users.clear();

    const UserAreaList* zones = zonesOf(data);
    if (!zones) return;
    // A copy: the layout's own list keeps player order for every later match.
    for (UserArea* zone : *zones)
        if (zone && zone->Data()) users.emplace_back(zone);
    // The sort must be stable so that ties keep player order: scores 8, 12, 12 for players 1 to 3
    // give the order 2, 3, 1. IsDraw and GetWinners rely on the best score standing at the front.
    std::stable_sort(
        users.begin(), users.end(),
        [](const tr::Handle<UserArea>& a, const tr::Handle<UserArea>& b) { return scoreOf(a) > scoreOf(b); });

    int maxScore = users.empty() ? 0 : scoreOf(users.front());
    LevelManager* level = LevelManager::Instance();
    int seconds = level ? level->DurationTime : 0;
    // Zones beyond the number of rows get no row, but they stay in users and still count for the
    // draw and the winners.
    for (size_t i = 0; i < users.size() && i < scores.size(); ++i) {
        UserScore* row = scores[i].get();
        if (!row) continue;
        row->gameObject().setActive(true);
        // Moving each shown row to the end in turn leaves the rows in ranking order among their
        // siblings.
        row->gameObject().setAsLastSibling();
        row->InitData(*users[i]->Data(), maxScore, seconds);
        curScores.push_back(scores[i]);
    }
    layoutRows();
    // The fit has to come before the entrance, because dropOffset reads the height the panel has
    // after it.
    fitPanel();
    DoAnimationShow();
}

// The popup's own tag carries the wait for the status and the buttons, the panel's tag carries the
// drop. Both are stopped, or a late callback could still bring up the buttons and ask for an ad.
void PopupOver::Hide() {
    BasePopup::Hide();
    tr::Tweens& tweens = engine().tweens();
    tweens.kill(TweenTag(gameObject()));
    if (tr::GameObject* panel = gContainer.get()) tweens.kill(TweenTag(*panel));
}

void PopupOver::HideAllScore() {
    for (const tr::Handle<UserScore>& row : scores)
        if (row) row->gameObject().setActive(false);
}

void PopupOver::HideAllName() {
    if (tr::GameObject* holder = gWinner.get())
        for (tr::GameObject* badge : holder->children())
            badge->setActive(false);
}

// Prefers a hidden badge left from an earlier match and copies the template only when none is
// free. The template itself is passed over, so it stays available for later copies. If it is the
// holder's sole child, two winners make two copies, and a later match with one winner makes none.
tr::Image* PopupOver::GetNewName() {
    tr::GameObject* holder = gWinner.get();
    if (!holder) return nullptr;
    tr::Image* templateImage = imgName.get();
    tr::GameObject* templateNode = templateImage ? &templateImage->gameObject() : nullptr;
    tr::Image* badge = nullptr;
    for (tr::GameObject* child : holder->children()) {
        if (child == templateNode || child->activeSelf()) continue;
        if ((badge = child->getComponent<tr::Image>())) break;
    }
    if (!badge && templateNode) badge = templateNode->clone(holder).getComponent<tr::Image>();
    if (!badge) {
        tr::Log::warning("PopupOver: no badge template to copy; a winner goes without a badge");
        return nullptr;
    }
    // This reorders the holder's children, so it waits until the loop over them is done. Badges
    // end up in the order they were asked for.
    badge->gameObject().setAsLastSibling();
    badge->gameObject().setActive(true);
    return badge;
}

void PopupOver::layoutBadges() {
    if (tr::GameObject* holder = gWinner.get())
        InHouseSDK::StackLayout::stack(*holder, InHouseSDK::StackAxis::Horizontal, badgeSpacing);
}

void PopupOver::layoutRows() {
    tr::GameObject* holder =
        curScores.empty() || !curScores.front() ? nullptr : curScores.front()->gameObject().parent();
    if (holder) InHouseSDK::StackLayout::stack(*holder, InHouseSDK::StackAxis::Vertical, rowSpacing);
}

// Records the designed heights that fitPanel computes from, so it must run before the first fit.
// The rows' holder has to be a direct child of the panel, as heights are compared in the panel's
// space; otherwise rows_ is not set here.
void PopupOver::readDesign() {
    aboveRows_.clear();
    belowRows_.clear();
    tr::GameObject* panel = gContainer.get();
    tr::GameObject* rows = scores.empty() || !scores.front() ? nullptr : scores.front()->gameObject().parent();
    if (!panel || !rows || rows->parent() != panel) return;
    rows_ = rows;
    designedHeight_ = panel->rect().size().y;
    designedRowsY_ = rows->rect().localPosition().y;
    designedRowsHeight_ = rows->rect().size().y;
    for (tr::GameObject* node : panel->children()) {
        if (node == rows) continue;
        float y = node->rect().localPosition().y;
        (y > designedRowsY_ ? aboveRows_ : belowRows_).push_back({tr::Handle<tr::GameObject>(node), y});
    }
    // The pill and the hint hang under the panel.
    for (tr::GameObject* node : gameObject().children())
        if (node != panel) belowRows_.push_back({tr::Handle<tr::GameObject>(node), node->rect().localPosition().y});
}

// Compares the lowest bottom edge among the status's children without and with the winners'
// holder. If the text ends at -20 and the holder at -90, the result is -20 - (-90) = 70. If
// another child reaches lower than the holder, the result is 0.
float PopupOver::badgesExtent() const {
    tr::GameObject* status = gStatus.get();
    if (!status) return 0;
    auto lowest = [status](const tr::GameObject* skipped) {
        float edge = 0;
        bool any = false;
        for (tr::GameObject* child : status->children()) {
            if (child == skipped) continue;
            const tr::RectTransform& r = child->rect();
            float bottom = r.localPosition().y - r.pivot().y * r.size().y * r.localScale().y;
            edge = any ? std::min(edge, bottom) : bottom;
            any = true;
        }
        return edge;
    };
    return std::max(0.0f, lowest(gWinner.get()) - lowest(nullptr));
}

// Takes away the height that the rows, and in a draw the badges, leave unused. Say the panel is
// designed 800 high with a 400 high rows area at 0. Two rows of 85 with a gap of 18 make block
// 188, shrink 212 and a height of 588, and the rows stay at 0. In a draw with badges of 70, shrink
// is 282, the height 518 and the rows move to 35.
void PopupOver::fitPanel() {
    tr::GameObject* panel = gContainer.get();
    tr::GameObject* rows = rows_.get();
    if (!panel || !rows) return;
    float block = 0;
    int shown = 0;
    for (tr::GameObject* row : rows->children())
        if (row->activeSelf()) {
            block += row->rect().size().y * row->rect().localScale().y;
            ++shown;
        }
    if (shown > 1) block += rowSpacing * float(shown - 1);
    // Clamped at 0, so rows taller than the designed area do not make the panel grow.
    const float fromRows = std::max(0.0f, designedRowsHeight_ - block);
    const float fromBadges = IsDraw() ? badgesExtent() : 0;
    const float shrink = fromRows + fromBadges;

    tr::RectTransform& frame = panel->rect();
    frame.setSizeDelta({frame.sizeDelta().x, designedHeight_ - shrink});
    auto place = [](const Placed& p, float y) {
        if (tr::GameObject* node = p.node.get()) {
            tr::Vec3 at = node->rect().localPosition();
            node->rect().setLocalPosition({at.x, y, at.z});
        }
    };
    // Targets come from the designed heights, not the current ones, so repeated fits do not drift.
    // The panel loses half the shrink at each edge, so moving a node by that half keeps its
    // distance to the edge.
    for (const Placed& p : aboveRows_)
        place(p, p.y - shrink / 2);
    for (const Placed& p : belowRows_)
        place(p, p.y + shrink / 2);
    // The rows start as far below the top edge as designed, less the badges' row a draw leaves out.
    const float designedTop = designedHeight_ / 2 - (designedRowsY_ + designedRowsHeight_ / 2);
    const float top = designedTop - fromBadges;
    tr::RectTransform& r = rows->rect();
    r.setSizeDelta({r.sizeDelta().x, block});
    tr::Vec3 at = r.localPosition();
    r.setLocalPosition({at.x, (designedHeight_ - shrink) / 2 - top - block / 2, at.z});
}

void PopupOver::setPeekPillShown(bool on) {
    tr::GameObject* pill = imgSearch.get();
    if (!pill) return;
    auto* fader = pill->getComponent<tr::CanvasGroup>();
    if (!fader) fader = &pill->addComponent<tr::CanvasGroup>();
    // Only its look: the finger that holds it keeps holding, and its release still comes back here.
    fader->setAlpha(on ? 1.0f : 0.0f);
}

void PopupOver::setDimmed(bool on) {
    if (auto* background = getComponent<tr::Image>()) {
        tr::Color c = dimColor;
        if (!on) c.a = 0;
        background->setColor(c);
    }
}

// No zones counts as a draw, and so does a single zone. Scores 12, 12, 9 are not a draw but two
// winners.
bool PopupOver::IsDraw() const {
    if (users.empty()) return true;
    int first = scoreOf(users.front());
    return std::all_of(users.begin(), users.end(),
                       [first](const tr::Handle<UserArea>& z) { return scoreOf(z) == first; });
}

// Stops at the first lower score, which works only because users is sorted highest first: 12, 12,
// 9 gives the first two zones.
std::vector<UserArea*> PopupOver::GetWinners() const {
    std::vector<UserArea*> winners;
    if (users.empty()) return winners;
    int top = scoreOf(users.front());
    for (const tr::Handle<UserArea>& zone : users) {
        if (scoreOf(zone) < top) break;
        if (zone) winners.push_back(zone.get());
    }
    return winners;
}

void PopupOver::SetStatus() {
    GameConfig* config = gameConfig();
    bool draw = IsDraw();
    if (tr::Text* status = tmpStatus.get()) {
        status->setText(draw ? "DRAW" : "WINNER");
        if (config) status->setColor(config->StatusColor(draw ? 1 : 0));
    }
    tr::setActive(gWinner.get(), !draw);
    if (draw) return;
    for (UserArea* winner : GetWinners()) {
        tr::Image* badge = GetNewName();
        if (badge && config) badge->setSprite(config->nameSprite(winner->Data()->Id));
    }
    layoutBadges();
}

// The larger of half the parent's height and the distance that lifts the panel's bottom edge to
// the parent's top edge. With a parent 1920 high and a panel 800 high resting at 0, both with
// centred pivots and scale 1, top is 960 and bottom -400, so the result is max(960, 1360) = 1360.
float PopupOver::dropOffset() const {
    tr::GameObject* panel = gContainer.get();
    tr::GameObject* parent = panel ? panel->parent() : nullptr;
    if (!parent) return 0;
    const tr::RectTransform& area = parent->rect();
    const tr::RectTransform& r = panel->rect();
    float height = area.size().y;
    float half = float(int(height) / 2);
    // The parent's top edge and the panel's bottom edge at rest, in the parent's space.
    float top = (1 - area.pivot().y) * height;
    float bottom = defaultPosY - r.pivot().y * r.size().y * r.localScale().y;
    return std::max(half, top - bottom);
}

void PopupOver::DoAnimationShow() {
    tr::setActive(gButtons.get(), false);
    tr::setActive(gStatus.get(), false);
    tr::setActive(btnPlay.get(), false);
    tr::setActive(gTut.get(), false);
    // A peek may have left the panel hidden; every entrance starts with it back.
    tr::setActive(gContainer.get(), true);
    setDimmed(true);
    setPeekPillShown(true);
    // Filled while gStatus is hidden, so text and badges are ready when it appears.
    SetStatus();

    tr::GameObject* panel = gContainer.get();
    if (!panel) {
        DoAnimationStatistics();
        return;
    }
    tr::Tweens& tweens = engine().tweens();
    // The drop is tagged by the panel, not the popup. DoAnimationStatistics kills the popup's tag
    // from inside this sequence's completion, and so does not hit the sequence that is just
    // completing.
    std::string tag = TweenTag(*panel);
    tweens.kill(tag);
    auto sequence = tweens.sequence()->setTag(tag)->setTarget(tr::Handle<tr::Object>(panel));
    tr::RectTransform& rect = panel->rect();
    tr::Vec3 p = rect.localPosition();
    rect.setLocalPosition({p.x, defaultPosY + dropOffset(), 0});
    sequence->append(tr::moveLocalY(tweens, rect, defaultPosY, kDropSeconds)->setEase(tr::Ease::InOutExpo));
    sequence->onComplete([this] {
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundGame::Sound_Over, 0);
        if (tr::GameObject* node = gContainer.get()) {
            tr::Vec3 at = node->rect().localPosition();
            node->rect().setLocalPosition({at.x, defaultPosY, 0});
        }
        DoAnimationStatistics();
    });
}

// Counted from the end of the drop, the rows animate for 0.7 s, the status appears at 1.2 s and
// the buttons at 1.7 s. The last interval has no step after it and serves to delay the completion
// that calls showButtons.
void PopupOver::DoAnimationStatistics() {
    tr::Tweens& tweens = engine().tweens();
    std::string tag = TweenTag(gameObject());
    tweens.kill(tag);
    for (const tr::Handle<UserScore>& row : curScores)
        if (row) row->DoAnimationShow(kRowSeconds);
    tweens.sequence()
        ->setTag(tag)
        ->setTarget(tr::Handle<tr::Object>(this))
        ->appendInterval(kStatusDelay)
        ->appendCallback([this] { tr::setActive(gStatus.get(), true); })
        ->appendInterval(kButtonsDelay)
        ->onComplete([this] { showButtons(); });
}

void PopupOver::showButtons() {
    // Fingers still racing on the board at the end must not hit AGAIN as it appears.
    holdPresses(tr::PressGate::kSettleSeconds);
    tr::setActive(gButtons.get(), true);
    tr::setActive(gStatus.get(), true);
    tr::setActive(btnPlay.get(), true);
    tr::setActive(imgSearch.get(), true);
    DataManager* data = DataManager::Instance();
    tr::setActive(gTut.get(), !(data && data->IsDonePreviewTut()));
    // Back from the match; the popups lay out above the strip.
    if (GameManager* game = GameManager::Instance()) game->ShowAdsBanner(true);
    if (!shouldRequestInterstitial()) return;
    if (InHouseSDK::SAdsManager* ads = InHouseSDK::SAdsManager::Instance()) ads->ShowInterstitial(true);
}

// Two opens are not enough, three are. Without stored data the sdk's IsRated decides alone, and
// without the sdk as well the answer is no.
bool PopupOver::shouldRequestInterstitial() const {
    if (InHouseSDK::SDataManager* flags = InHouseSDK::SDataManager::Instance())
        if (flags->IsDoneRatedApp() || flags->GetOpenAppCount() > kOpensBeforeAds) return true;
    InHouseSDK::SManager* sdk = InHouseSDK::SManager::Instance();
    return sdk && sdk->IsRated;
}

void PopupOver::OnClickedAgainButton() {
    // A second finger lifting in the same frame finds the popup already gone.
    if (IsHide()) return;
    playButtonSound();
    if (LevelManager* level = LevelManager::Instance()) level->PlayAgain();
    recordAnalyticsLabel("over_again");
}

void PopupOver::OnClickedRateButton() {
    recordAnalyticsLabel("over_rate");
    // No native services in force-update mode.
    if (InHouseSDK::SNativeMobile* native = Native()) native->GotoRateAppByUrl();
}

void PopupOver::OnClickedMoreButton() {
    recordAnalyticsLabel("over_more");
    if (InHouseSDK::SNativeMobile* native = Native()) native->GoToMyStore();
}

void PopupOver::OnClickedLeaderButton() {
    recordAnalyticsLabel("over_leader");
    if (GameManager* game = GameManager::Instance()) game->ShowLeaderboard();
}

void PopupOver::OnPoinDownPreview() {
    playButtonSound();
    ScreenMain::showBoardDetailsOfScreen(true);
    DataManager* data = DataManager::Instance();
    // Marked before the hint is refreshed below, so the hint can go with this same press.
    if (data) data->SetDonePreviewTut();
    tr::setActive(gTut.get(), !(data && data->IsDonePreviewTut()));
    tr::setActive(gContainer.get(), false);
    setDimmed(false);
    // The pill sits where the board's counts may be; the finger on it knows where it is.
    setPeekPillShown(false);
    // The board as it was played, without the strip over its bottom letters.
    if (GameManager* game = GameManager::Instance()) game->ShowAdsBanner(false);
    recordAnalyticsLabel("over_preview");
}

void PopupOver::OnPoinUpPreview() {
    ScreenMain::showBoardDetailsOfScreen(false);
    tr::setActive(gContainer.get(), true);
    setDimmed(true);
    setPeekPillShown(true);
    if (GameManager* game = GameManager::Instance()) game->ShowAdsBanner(true);
}

void PopupOver::Describe(tr::ComponentInfo<PopupOver>& info) {
    info.base<BasePopup>()
        .field("scores", &PopupOver::scores)
        .field("tmpStatus", &PopupOver::tmpStatus)
        .field("gButtons", &PopupOver::gButtons)
        .field("gStatus", &PopupOver::gStatus)
        .field("gContainer", &PopupOver::gContainer)
        .field("gWinner", &PopupOver::gWinner)
        .field("gTut", &PopupOver::gTut)
        .field("btnPlay", &PopupOver::btnPlay)
        .field("imgSearch", &PopupOver::imgSearch)
        .field("imgName", &PopupOver::imgName)
        .field("badgeSpacing", &PopupOver::badgeSpacing)
        .field("rowSpacing", &PopupOver::rowSpacing)
        .handler("OnClickedAgainButton", &PopupOver::OnClickedAgainButton)
        .handler("OnClickedRateButton", &PopupOver::OnClickedRateButton)
        .handler("OnClickedMoreButton", &PopupOver::OnClickedMoreButton)
        .handler("OnClickedLeaderButton", &PopupOver::OnClickedLeaderButton)
        .handler("OnPoinDownPreview", &PopupOver::OnPoinDownPreview)
        .handler("OnPoinUpPreview", &PopupOver::OnPoinUpPreview);
}

}  // namespace tap_race
