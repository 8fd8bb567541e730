/*
 * Hooks Follow into the engine's late update for as long as the component lives, and copies the
 * source label's look onto the label beside it.
 */
#include "game/MirrorText.h"

#include <string>

#include "platform/engine/Engine.h"

namespace tap_race {
namespace {
// Follow binds a reference to this when there is nothing to show, so it has to outlive the call.
const std::string kNothing;
}

void MirrorText::onCreate() {
    hook_ = engine().addPhaseHook(tr::Engine::Phase::LateUpdate, [this] { Follow(); });
}

void MirrorText::onDestroy() {
    // -1 means no hook is held.
    if (hook_ >= 0) engine().removePhaseHook(hook_);
    hook_ = -1;
}

void MirrorText::Follow() {
    tr::Text* copy = getComponent<tr::Text>();
    if (!copy || !gameObject().activeInHierarchy()) return;
    tr::Text* original = source.get();
    const std::string& wanted =
        original && original->gameObject().activeInHierarchy() ? original->text() : kNothing;
    // Compared first, so a steady frame copies nothing.
    if (copy->text() != wanted) copy->setText(wanted);
    // With no text to show, colour and scale are left as they were.
    if (!original || wanted.empty()) return;
    copy->setColor(original->color());
    gameObject().rect().setLocalScale(original->rect().localScale());
}

void MirrorText::Describe(tr::ComponentInfo<MirrorText>& info) {
    info.field("source", &MirrorText::source);
}

}  // namespace tap_race
