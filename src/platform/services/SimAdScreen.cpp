/*
 * Runs a simulated full-screen ad from opening to closing. open() builds the nodes, and onUpdate()
 * then adds up frame time, which drives the countdown, the progress bar, the reward and the moment
 * Close appears. A rewarded video can be skipped until its reward is earned, while an interstitial
 * can only be closed after its countdown. Whether by button, automatic close or the owner, the end
 * goes through close(), which reports at most once.
 */
#include "platform/services/SimAdScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/services/GamesOverlay.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/PressGate.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace tr {

SimAdScreen& SimAdScreen::open(Engine& engine, Setup setup) {
    GameObject& root =
        engine.scene().create(setup.kind == Kind::Rewarded ? "SIM_AD_REWARDED" : "SIM_AD_INTERSTITIAL");
    root.keepAcrossLoads();
    root.addComponent<CanvasScaler>().setReferenceResolution({1080, 1920});
    root.addComponent<Canvas>().setSortOrder(kSortOrder);
    root.addComponent<PressGate>().closeFor(PressGate::kSettleSeconds);
    SimAdScreen& screen = root.addComponent<SimAdScreen>();
    screen.setup_ = std::move(setup);
    // An automatic run would otherwise end before the reward: with a 30-second video and autoClose
    // at 2, the ad would close after 2 seconds as not completed. It must happen before the first
    // update reads the length.
    if (screen.setup_.kind == Kind::Rewarded && engine.headless() && screen.setup_.autoClose > 0)
        screen.setup_.videoSeconds = screen.setup_.autoClose;
    screen.build();
    return screen;
}

void SimAdScreen::build() {
    Scene& scene = gameObject().scene();
    GameObject& backdrop = scene.create("Backdrop", &gameObject());
    backdrop.rect().stretchToParent();
    backdrop.addComponent<Image>().setColor({0.05f, 0.06f, 0.1f, 0.96f});

    bool video = setup_.kind == Kind::Rewarded;
    GameObject& title = games_ui::row(gameObject(), "Title", 760, 200);
    games_ui::label(title, video ? "Rewarded video" : "Interstitial ad", 90, games_ui::kInk).setBold(true);

    GameObject& source = games_ui::row(gameObject(), "Source", 40, 60, 40);
    games_ui::label(source, setup_.network + "  " + setup_.unit, 34, games_ui::kMutedInk,
                    TextAlignment::MiddleLeft);

    GameObject& count = games_ui::row(gameObject(), "Countdown", 1000, 100);
    countdown_ = &games_ui::label(count, "", 48, games_ui::kMutedInk);

    if (video) {
        GameObject& bar = games_ui::row(gameObject(), "Progress", 1140, 40, 120);
        bar.addComponent<Image>().setColor(games_ui::kRowColor);
        GameObject& fill = scene.create("Fill", &bar);
        fill.rect().stretchToParent();
        fill.addComponent<Image>().setColor(games_ui::kHighlight);
        Slider& slider = bar.addComponent<Slider>();
        slider.setFillRect(&fill);
        slider.setInteractable(false);
        slider.setValueWithoutNotify(0);
        progress_ = &slider;

        GameObject& skip = games_ui::row(gameObject(), "ButtonSkip", 1300, 140, 360);
        games_ui::button(skip, "Skip", games_ui::kRowColor, [this] { close(); });
        skipButton_ = &skip;
    }
    // Uses the same row as Skip, so the two must not be active together; reward() swaps them. An
    // interstitial has no Skip, and its Close stays hidden until the countdown ends.
    GameObject& closeNode = games_ui::row(gameObject(), "ButtonClose", 1300, 140, 360);
    games_ui::button(closeNode, "Close", games_ui::kAccent, [this] { close(); });
    closeNode.setActive(false);
    closeButton_ = &closeNode;
}

void SimAdScreen::onUpdate() {
    if (closed_) return;
    elapsed_ += engine().time().deltaTime();
    if (setup_.kind == Kind::Rewarded) {
        // Keeps the division below from dividing by zero. The reward test uses the plain setting,
        // so a video of 0 seconds pays on the first update.
        double length = std::max(setup_.videoSeconds, 0.001);
        if (Slider* bar = progress_.get())
            bar->setValueWithoutNotify(float(std::min(elapsed_ / length, 1.0)));
        // Comes before the text is set, so the frame that earns the reward already shows it
        // instead of "Reward in 0".
        if (!rewarded_ && elapsed_ >= setup_.videoSeconds) reward();
        if (Text* t = countdown_.get())
            t->setText(rewarded_ ? "Reward earned"
                                 : "Reward in " + std::to_string(int(std::ceil(length - elapsed_))));
    } else {
        bool canClose = elapsed_ >= setup_.closeCountdown;
        if (GameObject* button = closeButton_.get(); button && canClose && !button->activeSelf())
            button->setActive(true);
        // Rounded up, so the number never shows 0 while waiting: with a countdown of 5 and 3.2
        // seconds gone, 1.8 remain and the text says 2.
        if (Text* t = countdown_.get())
            t->setText(canClose
                           ? ""
                           : "Close in " + std::to_string(int(std::ceil(setup_.closeCountdown - elapsed_))));
    }
    // The small tolerance absorbs rounding in the summed frame times: ten steps of 0.1 add up to
    // slightly less than 1 and would otherwise cost one more frame.
    if (engine().headless() && setup_.autoClose > 0 && elapsed_ >= setup_.autoClose - 1e-9) close();
}

void SimAdScreen::reward() {
    rewarded_ = true;
    if (GameObject* skip = skipButton_.get()) skip->setActive(false);
    if (GameObject* button = closeButton_.get()) button->setActive(true);
    if (setup_.onReward) setup_.onReward();
}

// closed_ is set first, so a second call, from a button or an update, does nothing. The callback
// is moved into a local because forget() clears the member, and it runs last, when the ad has
// already been told to go.
void SimAdScreen::close() {
    if (closed_) return;
    closed_ = true;
    bool completed = setup_.kind == Kind::Rewarded ? rewarded_ : true;
    auto onClose = std::move(setup_.onClose);
    forget();
    // The second tap of a double tap on Close would land on whatever lies under the ad.
    if (UiSystem* ui = UiSystem::of(engine())) ui->events().holdPresses(PressGate::kSettleSeconds);
    games_ui::close(&gameObject());
    if (onClose) onClose(completed);
}

// After this, close() still removes the ad but reports to nobody. The owner calls it when it is
// going away before the screen.
void SimAdScreen::forget() {
    setup_.onReward = nullptr;
    setup_.onClose = nullptr;
}

}  // namespace tr
