#pragma once
// A headless engine with the UI system and one reference-sized canvas, plus shorthands for
// placing boxes in canvas units and touching them in screen pixels.

#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace tr::testing {

struct UiWorld {
    Engine engine;
    UiSystem ui{engine};
    GameObject& canvas;

    explicit UiWorld(int w = 540, int h = 960)
        : engine(EngineSettings{true, 1, w, h}), canvas(engine.scene().create("Canvas")) {
        canvas.addComponent<CanvasScaler>();
        canvas.addComponent<Canvas>();
    }

    // A node whose rectangle is `r` (canvas units, from the parent's bottom left), with an Image.
    GameObject& box(const std::string& name, Rect r, GameObject* parent = nullptr, bool image = true) {
        GameObject& o = engine.scene().create(name, parent ? parent : &canvas);
        o.rect().setAnchors({0, 0}, {0, 0});
        o.rect().setPivot({0, 0});
        o.rect().setSizeDelta({r.w, r.h});
        o.rect().setAnchoredPosition({r.x, r.y});
        if (image) o.addComponent<Image>();
        return o;
    }

    float scale() const { return canvas.getComponent<Canvas>()->scaleFactor(); }
    // A point of the root canvas (canvas units) in screen pixels, y down.
    Vec2 screenOf(Vec2 p) const { return {p.x * scale(), engine.screenSize().y - p.y * scale()}; }
    Input& input() { return ui.input(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.step();
    }
    // A finger touches and lifts; both reach the event system.
    void tap(Vec2 canvasPoint) {
        input().tap(screenOf(canvasPoint));
        step(2);
    }
};

}  // namespace tr::testing
