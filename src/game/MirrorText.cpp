#include "game/MirrorText.h"

#include "platform/engine/Engine.h"

namespace tap_race {

void MirrorText::onCreate() {
    hook_ = engine().addPhaseHook(tr::Engine::Phase::LateUpdate, [this] { Follow(); });
}

void MirrorText::onDestroy() {
    if (hook_ >= 0) engine().removePhaseHook(hook_);
    hook_ = -1;
}

void MirrorText::Follow() {
    tr::Text* copy = getComponent<tr::Text>();
    if (!copy || !gameObject().activeInHierarchy()) return;
    tr::Text* original = source.get();
    if (!original || !original->gameObject().activeInHierarchy()) {
        copy->setText("");
        return;
    }
    copy->setText(original->text());
    copy->setColor(original->color());
    gameObject().rect().setLocalScale(original->rect().localScale());
}

void MirrorText::Describe(tr::ComponentInfo<MirrorText>& info) {
    info.field("source", &MirrorText::source);
}

}  // namespace tap_race
