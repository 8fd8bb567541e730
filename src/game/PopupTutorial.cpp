/*
 * Loops a tapping picture by swapping sprites from a tween sequence, and holds back the play
 * button for a moment. Show starts both, and Hide kills the sequence, which would otherwise repeat
 * without end. The play button closes the popup and then starts the game.
 */
#include "game/PopupTutorial.h"

#include "game/AudioManager.h"
#include "game/LevelManager.h"
#include "game/ScreenMain.h"
#include "game/TweenTag.h"
#include "platform/engine/Engine.h"

namespace tap_race {

void PopupTutorial::Show(const std::any& data) {
    BasePopup::Show(data);
    ScreenMain::showBoardDetailsOfScreen(false);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundGame::Sound_Tutorial, 0);
    DoAnimationTut();
    if (tr::GameObject* play = btnPlay.get()) play->setActive(false);
    DelayToHandle(float(kPlayButtonDelay), [this] {
        if (tr::GameObject* play = btnPlay.get()) play->setActive(true);
    });
}

void PopupTutorial::Hide() {
    BasePopup::Hide();
    engine().tweens().kill(TweenTag(gameObject()));
}

void PopupTutorial::OnClickedPlayButton() {
    // A second finger lifting in the same frame finds the popup already hidden.
    if (IsHide()) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundGame::Sound_Button, 0);
    // Hidden before the game starts, so the IsHide check above stops a second press from starting
    // it again.
    Hide();
    if (LevelManager* level = LevelManager::Instance()) level->StartGame();
}

// One round lasts 1.0 + 3 x (0.2 + 0.1) + 2.0 = 3.9 s. The taps end at 1.9 s, just before the play
// button appears at 2.0 s. Frame 1 stays up through the rest and the next round's lead.
void PopupTutorial::DoAnimationTut() {
    tr::Tweens& tweens = engine().tweens();
    std::string tag = TweenTag(gameObject());
    tweens.kill(tag);
    auto sequence = tweens.sequence()->setTag(tag)->setTarget(tr::Handle<tr::Object>(this));
    sequence->appendInterval(kLeadSeconds);
    for (int i = 0; i < kTaps; ++i) {
        sequence->appendCallback([this] { ShowFrame(0); });
        sequence->appendInterval(kDownSeconds);
        sequence->appendCallback([this] { ShowFrame(1); });
        sequence->appendInterval(kUpSeconds);
    }
    sequence->appendInterval(kRestSeconds);
    sequence->setLoops(-1);
}

// An index past the end of a list leaves that picture as it is, so either list may be short or
// empty.
void PopupTutorial::ShowFrame(size_t index) {
    if (tr::Image* button = imgButton.get(); button && index < buttonSprs.size())
        button->setSprite(buttonSprs[index]);
    if (tr::Image* hand = imgHand.get(); hand && index < handSprs.size()) hand->setSprite(handSprs[index]);
}

void PopupTutorial::Describe(tr::ComponentInfo<PopupTutorial>& info) {
    info.base<BasePopup>()
        .field("imgButton", &PopupTutorial::imgButton)
        .field("imgHand", &PopupTutorial::imgHand)
        .field("handSprs", &PopupTutorial::handSprs)
        .field("buttonSprs", &PopupTutorial::buttonSprs)
        .field("btnPlay", &PopupTutorial::btnPlay)
        .handler("OnClickedPlayButton", &PopupTutorial::OnClickedPlayButton);
}

}  // namespace tap_race
