/*
 * Runs the play screen from countdown to results. Show picks the area whose player count matches
 * the LevelManager's and lays the board out for the window's shape, and onUpdate repeats the
 * layout when that shape changes. StartGame counts down, then sets the game state and starts the
 * clock. The TIME_OUT event reports the top score, closes the curtains and opens PopupOver with
 * the area's zones. Nearly all of these steps work on curArea, which is null when no area fits.
 */
#include "game/ScreenMain.h"

#include <cmath>
#include <string>
#include <utility>

#include "foundation/bus/ListenerManager.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "game/PopupOver.h"
#include "game/TweenTag.h"
#include "game/TwoSided.h"
#include "game/WideRect.h"
#include "game/ZoneKeyTap.h"
#include "platform/tween/TweenTargets.h"
#include "ui/UIManager.h"

namespace tap_race {
namespace {

// Built in one place so that Register and Unregister name the same screen and method.
InHouseSDK::Handler TimeOutHandler(ScreenMain* screen) {
    return {screen, &ScreenMain::OnListen_TimeOut};
}

// A node is read from the top when its own up points down the screen.
bool FacesTop(const tr::GameObject& node) {
    // The node's up axis in world space is (c, d), and it must point down more than sideways.
    // Turned by 180 degrees it is (0, -1), and -1 < 0 holds; turned by 90 degrees d is 0 and c is
    // 1 or -1, and 0 < -1 fails.
    tr::Affine toWorld = node.rect().localToWorld();
    return toWorld.d < -std::fabs(toWorld.c);
}

tr::Vec2 WorldCentre(const tr::GameObject& node) {
    tr::Vec2 corners[4];
    node.rect().worldCorners(corners);
    // The midpoint of two opposite corners is the centre even when the node is rotated.
    return (corners[0] + corners[2]) * 0.5f;
}

}  // namespace

void ScreenMain::Init() {
    BaseScreen::Init();
    SetClockVisible(false);
    areas.clear();
    if (tr::GameObject* holder = gArea.get()) {
        for (tr::GameObject* child : holder->children())
            if (Area* area = child->getComponent<Area>()) {
                area->InitData();
                areas.emplace_back(area);
            }
    }
}

void ScreenMain::Show(const std::any& data) {
    BaseScreen::Show(data);
    if (ListenerManager* bus = ListenerManager::Instance())
        bus->Register(ListenType::TIME_OUT, TimeOutHandler(this));
    curArea = nullptr;
    HideAllAreas();
    LevelManager* level = LevelManager::Instance();
    int players = level ? level->PlayerNumb : 0;
    for (const tr::Handle<Area>& area : areas)
        if (area && area->PlayerNum() == players) {
            curArea = area;
            break;
        }
    if (Area* area = curArea.get()) area->Show();
    // Comes after the area is chosen and shown, because the layout looks at that area's active
    // zones and its middle mark.
    ApplyBoardLayout();
}

void ScreenMain::onUpdate() {
    BaseScreen::onUpdate();
    if (laidOutWide != IsWide(engine().screenSize())) ApplyBoardLayout();
}

// The order matters: the rects and keys take their wide or tall form first, then the zones' facing
// is read from the result, and the middle is placed last, from where the mark has ended up.
void ScreenMain::ApplyBoardLayout() {
    bool wide = IsWide(engine().screenSize());
    laidOutWide = wide;
    for (WideRect* rect : gameObject().getComponentsInChildren<WideRect>(true))
        rect->Apply(wide);
    for (ZoneKeyTap* key : gameObject().getComponentsInChildren<ZoneKeyTap>(true))
        key->Apply(wide);
    twoSided = AnyZoneFacesTop();
    if (tr::GameObject* middle = gMiddle.get())
        for (TwoSided* piece : middle->getComponentsInChildren<TwoSided>(true))
            piece->SetTwoSided(twoSided);
    PlaceMiddle();
}

bool ScreenMain::AnyZoneFacesTop() const {
    Area* area = curArea.get();
    if (!area) return false;
    for (UserArea* zone : area->Users())
        if (zone->gameObject().activeSelf() && FacesTop(zone->gameObject())) return true;
    return false;
}

// Anchors the middle at the mark's height, as a fraction of the screen's height. With the screen
// from 0 to 1920 and the mark at 1152, that is 0.6; without a mark, or on a screen of no height,
// it is 0.5.
void ScreenMain::PlaceMiddle() {
    tr::GameObject* middle = gMiddle.get();
    if (!middle) return;
    float height = 0.5f;
    Area* area = curArea.get();
    tr::GameObject* mark = area ? area->middleMark.get() : nullptr;
    tr::Vec2 corners[4];
    gameObject().rect().worldCorners(corners);
    float bottom = corners[0].y, span = corners[2].y - corners[0].y;
    if (mark && span > 0) height = (WorldCentre(*mark).y - bottom) / span;
    tr::RectTransform& rect = middle->rect();
    // Kept and set back after the anchors change, so the piece keeps its size and its offset from
    // the new anchor line.
    tr::Vec2 offsetMin = rect.offsetMin(), offsetMax = rect.offsetMax();
    rect.setAnchors({rect.anchorMin().x, height}, {rect.anchorMax().x, height});
    rect.setOffsets(offsetMin, offsetMax);
}

void ScreenMain::Hide() {
    BaseScreen::Hide();
    if (ListenerManager* bus = ListenerManager::Instance())
        bus->Unregister(ListenType::TIME_OUT, TimeOutHandler(this));
}

void ScreenMain::StartGame() {
    tr::setActive(gBlock.get(), false);
    SetClockVisible(false);
    CountTimeUI* countdown = timeUI.get();
    if (!countdown) return;
    // The match begins in this callback, when the countdown is over. The state becomes In_Game
    // before the clock starts, so a running clock belongs to a game already in play.
    countdown->Init(kCountdownFrom, [this] {
        if (CountTimeUI* ui = timeUI.get()) ui->gameObject().setActive(false);
        LevelManager* level = LevelManager::Instance();
        if (level) level->State = GameState::In_Game;
        SetClockVisible(true);
        ShowGo();
        if (Timer* clock = scrTimer.get(); clock && level) clock->StartCounter(float(level->DurationTime));
    });
}

void ScreenMain::ShowGo() {
    tr::Text* go = tmpGo.get();
    if (!go) return;
    tr::GameObject& node = go->gameObject();
    tr::Tweens& tweens = engine().tweens();
    std::string tag = TweenTag(node);
    tweens.kill(tag);
    node.setActive(true);
    // The last run ended at scale 1.6 and alpha 0, so both are reset before the text grows and
    // fades again.
    node.rect().setLocalScale(1.0f);
    go->setAlpha(1.0f);
    tr::Handle<tr::GameObject> target(&node);
    tweens.sequence()
        ->setTag(tag)
        ->setTarget(tr::Handle<tr::Object>(&node))
        ->append(tr::scaleTo(tweens, node.rect(), 1.6f, kGoSeconds))
        ->join(tr::fadeTo(tweens, *go, 0.0f, kGoSeconds))
        ->onComplete([target] { tr::setActive(target.get(), false); });
}

void ScreenMain::ClearGame() {
    if (Area* area = curArea.get()) area->Clear();
    SetClockVisible(false);
}

void ScreenMain::ShowBoardDetails(bool on) {
    for (const tr::Handle<Area>& area : areas)
        if (area) area->SetDetailsVisible(on);
}

// Lets the popups reach the board without holding the screen; it does nothing when there is no
// UIManager or no such screen.
void ScreenMain::showBoardDetailsOfScreen(bool on) {
    UIManager* ui = UIManager::Instance();
    if (ScreenMain* screen = ui ? ui->GetExistScreen<ScreenMain>() : nullptr) screen->ShowBoardDetails(on);
}

void ScreenMain::HideAllAreas() {
    for (const tr::Handle<Area>& area : areas)
        if (area) area->Hide();
}

// The first zone's score seeds the maximum, so scores of -3 and -5 would give -3 rather than 0.
// Without an area or zones the result is 0.
int ScreenMain::TopScore() const {
    Area* area = curArea.get();
    if (!area) return 0;
    const UserAreaList& zones = area->Users();
    int top = 0;
    for (size_t i = 0; i < zones.size(); ++i) {
        const UserModel* model = zones[i]->Data();
        int score = model ? model->Score : 0;
        if (i == 0 || score > top) top = score;
    }
    return top;
}

void ScreenMain::OnListen_TimeOut(const InHouseSDK::Payload&) {
    // The crown is for the race; the results name the winners.
    if (Area* area = curArea.get()) area->UpdateLead(false);
    if (GameManager* game = GameManager::Instance()) game->ReportScore(TopScore());
    DoAnimationEnd([this] {
        // Static, because the popup gets a pointer to the list, which must not point at a local of
        // this callback.
        static const UserAreaList kNoZones;
        Area* area = curArea.get();
        const UserAreaList* zones = area ? &area->Users() : &kNoZones;
        // The any holds a const UserAreaList*, the first type PopupOver tries to read from it.
        if (UIManager* ui = UIManager::Instance()) ui->ShowPopup<PopupOver>(std::any(zones));
    });
}

// Moves two curtains from the parent's lower and upper edge to the middle, then hands over to the
// callback. Without a block there is nothing to animate and the callback runs at once, so the
// results still come.
void ScreenMain::DoAnimationEnd(std::function<void()> callback) {
    tr::GameObject* block = gBlock.get();
    if (!block) {
        if (callback) callback();
        return;
    }
    block->setActive(true);
    tr::Tweens& tweens = engine().tweens();
    std::string tag = TweenTag(*block);
    tweens.kill(tag);
    auto sequence = tweens.sequence()->setTag(tag)->setTarget(tr::Handle<tr::Object>(block));

    // In the UI's own units, so the curtains start just off screen at any window size.
    auto place = [&](tr::Image* curtain, int sign) {
        if (!curtain) return;
        tr::RectTransform& rect = curtain->rect();
        tr::GameObject* parent = curtain->gameObject().parent();
        int half = int(parent ? parent->rect().size().y : 0) / 2;
        tr::Vec3 p = rect.localPosition();
        rect.setLocalPosition({p.x, float(sign * half), p.z});
        auto move = tr::moveLocalY(tweens, rect, 0.0f, kCurtainSeconds)->setEase(tr::Ease::InOutSine);
        if (sign < 0)
            sequence->append(move);
        else
            sequence->join(move);
    };
    // This curtain goes first because it is appended, and the second one joins it so that both
    // move together.
    place(imgPurdah_1.get(), -1);
    place(imgPurdah_2.get(), +1);
    sequence->onComplete([this, callback = std::move(callback)] {
        // The block is hidden before the callback runs, so it does not stay over what the callback
        // shows.
        tr::setActive(gBlock.get(), false);
        if (callback) callback();
    });
}

void ScreenMain::SetClockVisible(bool on) {
    if (Timer* clock = scrTimer.get()) clock->gameObject().setActive(on);
}

void ScreenMain::Describe(tr::ComponentInfo<ScreenMain>& info) {
    info.base<BaseScreen>()
        .field("gArea", &ScreenMain::gArea)
        .field("gBlock", &ScreenMain::gBlock)
        .field("scrTimer", &ScreenMain::scrTimer)
        .field("timeUI", &ScreenMain::timeUI)
        .field("imgPurdah_1", &ScreenMain::imgPurdah_1)
        .field("imgPurdah_2", &ScreenMain::imgPurdah_2)
        .field("tmpGo", &ScreenMain::tmpGo)
        .field("gMiddle", &ScreenMain::gMiddle);
}

}  // namespace tap_race
