/*
 * Plays the toast as one tween sequence: the strip rises from its resting height, then its
 * background and text fade out, and completion hides it. Showing starts from Clear, so a message
 * still under way is cut off and the next one begins opaque and at rest. Clear and onDestroy stop
 * the animation both by the tag built from the game object's instance id and through the held
 * sequence.
 */
#include "sdk/core/ToastMessage.h"

#include "platform/engine/Engine.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Image.h"
#include "sdk/core/STrim.h"

namespace InHouseSDK {

namespace {

// Both are fractions of the rise time: with dt 2 the background fades over 1.4 s and the text over
// 1.2 s, so the text is gone first.
constexpr double kBackgroundFade = 0.7;
constexpr double kLabelFade = 0.6;

void setOpacity(tr::Graphic* g, float alpha) {
    if (!g) return;
    tr::Color c = g->color();
    c.a = alpha;
    g->setColor(c);
}

}  // namespace

void ToastMessage::onCreate() {
    gameObject().setName(SConstant::NAME_SDK_TOAST_MESSAGE);
    if (tr::Graphic* bg = background()) bg->setRaycastTarget(false);
    if (tr::Text* label = lblMess.get()) label->setRaycastTarget(false);
    if (tr::GameObject* strip = pContainer.get()) defaultPosY = strip->rect().localPosition().y;
}

void ToastMessage::onDestroy() {
    engine().tweens().kill(TweenId());
    if (mySequence) mySequence->kill();
    mySequence.reset();
}

tr::Graphic* ToastMessage::background() const {
    tr::GameObject* strip = pContainer.get();
    return strip ? strip->getComponent<tr::Image>() : nullptr;
}

std::string ToastMessage::TweenId() const {
    return std::to_string(gameObject().instanceId());
}

void ToastMessage::ShowMesage(const std::string& text) {
    ShowMesage(text, SConstant::TIME_DELTA_TOAST, SConstant::MOVE_DELTA_TOAST);
}

void ToastMessage::ShowMesage(const std::string& text, float dt, float dtUp) {
    Clear();
    tr::GameObject* strip = pContainer.get();
    if (!strip) return;
    strip->setActive(true);
    tr::Text* label = lblMess.get();
    if (label) label->setText(STrim(text));

    tr::RectTransform& r = strip->rect();
    tr::Vec3 at = r.localPosition();
    r.setLocalPosition({at.x, defaultPosY, 0});

    tr::Tweens& tweens = engine().tweens();
    mySequence = tweens.sequence();
    mySequence->append(tr::moveLocalY(tweens, r, defaultPosY + dtUp, dt));
    if (tr::Graphic* bg = background())
        mySequence->append(tr::fadeTo(tweens, *bg, 0, kBackgroundFade * dt));
    else
        mySequence->appendInterval(kBackgroundFade * dt);
    if (label) mySequence->join(tr::fadeTo(tweens, *label, 0, kLabelFade * dt));
    tr::Handle<ToastMessage> self(this);
    // The callback holds a handle, not a bare pointer, and does nothing when the handle no longer
    // resolves to the toast.
    mySequence->setTag(TweenId())->setTarget(tr::Handle<tr::Object>(this))->onComplete([self] {
        if (ToastMessage* toast = self.get()) toast->Hide();
    });
}

void ToastMessage::Hide() {
    Clear();
    if (tr::GameObject* strip = pContainer.get()) strip->setActive(false);
}

void ToastMessage::Clear() {
    engine().tweens().kill(TweenId());
    if (mySequence) mySequence->kill();
    mySequence.reset();
    setOpacity(lblMess.get(), 1);
    setOpacity(background(), 1);
    tr::RectTransform& own = rect();
    own.setLocalScale(1.0f);
    own.setOffsets({0, 0}, {0, 0});
    if (tr::GameObject* strip = pContainer.get()) {
        // Put back first, measured second: the other way round, a toast cut off in mid-rise would
        // give its raised height as the resting one, and the next would start from there.
        strip->rect().setAnchoredPosition({0, 0});
        // The resting height follows the layer's size, should the screen have changed since.
        defaultPosY = strip->rect().localPosition().y;
    }
}

}  // namespace InHouseSDK
