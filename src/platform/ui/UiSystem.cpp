/*
 * Hooks the UI into an engine's phases and lends itself to its services, and undoes both in the
 * destructor. Input fits the canvases and then dispatches pointers, Layout fits them again, and
 * Render walks each canvas's nodes, parents before children. Opacity and text scale pass down that
 * walk by value, while clips are pushed and popped on the renderer. The engine's frame count
 * decides whether an on-demand frame is drawn and whether ensureDrawn() still has work.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/KeyTap.h"
#include "platform/ui/RectMask.h"

namespace tr {
UiSystem::UiSystem(Engine& engine, Renderer* renderer)
    : engine_(engine), renderer_(renderer), events_(engine) {
    if (engine.services().get<UiSystem>())
        Log::warning("UiSystem: a second UI system was installed into one engine");
    engine.services().borrow<UiSystem>(this);
    input_.setTextFieldTest([this](Vec2 screen) {
        GameObject* node = events_.handlerNodeAt(events_.screenToWorld(screen));
        InputField* field = node ? node->getComponent<InputField>() : nullptr;
        return field && field->isActiveAndEnabled() && field->isInteractable();
    });
    inputHook_ = engine.addPhaseHook(Engine::Phase::Input, [this] {
        input_.beginFrame();
        // Pointers are tested against the nodes' rectangles, so the canvases must fit the current
        // screen size before process() runs.
        layoutCanvases();
        KeyTap::touchForPressedKeys(engine_, input_, events_);
        events_.process(input_);
    });
    layoutHook_ = engine.addPhaseHook(Engine::Phase::Layout, [this] { layoutCanvases(); });
    renderHook_ = engine.addPhaseHook(Engine::Phase::Render, [this] {
        if (!onDemand_ || requestedFrame_ == currentFrame()) drawFrame();
    });
}

UiSystem::~UiSystem() {
    engine_.removePhaseHook(inputHook_);
    engine_.removePhaseHook(layoutHook_);
    engine_.removePhaseHook(renderHook_);
    engine_.services().release<UiSystem>(this);
}

UiSystem* UiSystem::of(const Engine& engine) {
    return engine.services().get<UiSystem>();
}

void UiSystem::layoutCanvases() {
    // Tree order: a nested canvas is fitted after the canvas above it.
    Vec2 screen = engine_.screenSize();
    engine_.scene().forEachObject(
        [&](GameObject& o) {
            if (auto* c = o.getComponent<Canvas>(); c && c->isActiveAndEnabled()) c->updateLayout(screen);
            return true;
        },
        false);
}

uint64_t UiSystem::currentFrame() const {
    return engine_.time().frameCount();
}

void UiSystem::ensureDrawn() {
    if (!renderer_ || drawnFrame_ == currentFrame()) return;
    layoutCanvases();
    drawFrame();
}

void UiSystem::drawFrame() {
    if (!renderer_) return;
    // Marked before the drawing, so an ensureDrawn() called from afterDraw_ returns at once
    // instead of starting a nested frame.
    drawnFrame_ = currentFrame();
    renderer_->beginFrame(clearColor_);
    Canvas::drawOrder(engine_.scene(), canvases_);
    for (Canvas* c : canvases_)
        drawNode(c->gameObject(), 1, c->scaleFactor());
    if (afterDraw_) afterDraw_(*renderer_);
    renderer_->endFrame();
}

void UiSystem::drawNode(GameObject& node, float alpha, float pixelsPerUnit) {
    if (!node.activeSelf() || node.destroying()) return;
    // Walks the component list itself: drawing allocates nothing per node.
    const auto& components = node.components();
    bool clipped = false;
    for (auto& c : components) {
        // Group opacities multiply down the tree: 0.5 inside 0.5 draws at 0.25. This pass ends
        // before any drawing, so the order of a node's components does not matter.
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled()) alpha *= g->alpha();
        if (auto* m = dynamic_cast<RectMask*>(c.get()); m && m->enabled()) clipped = true;
        if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->isActiveAndEnabled())
            pixelsPerUnit = canvas->scaleFactor();
    }
    if (alpha <= 0) return;  // a faded-out subtree costs nothing
    UiDrawContext context{*renderer_, engine_.screenSize().y, pixelsPerUnit};
    for (auto& c : components) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        // A graphic that throws is logged and passed over, so the rest of the tree still draws and
        // popClip() and endFrame() are still reached.
        try {
            g->draw(context, alpha);
        } catch (const std::exception& ex) {
            Log::error(std::string("UiSystem: drawing ") + node.path() + " failed: " + ex.what());
        }
    }
    // Clipping starts after the node's own graphics, so a mask limits only what is below it. The
    // box is flipped to y down: on a screen 1080 high, a box at y 100 with height 200 has its top
    // at 1080 - 100 - 200 = 780.
    if (clipped) {
        Rect box = node.rect().worldBounds();
        renderer_->pushClip({box.x, context.screenHeight - box.y - box.h, box.w, box.h});
    }
    for (int i = 0; i < node.childCount(); ++i)
        drawNode(*node.child(i), alpha, pixelsPerUnit);
    if (clipped) renderer_->popClip();
}

}  // namespace tr
