#pragma once
// The UI toolkit installed into an engine: at the Input phase it takes the frame's input and
// dispatches pointers, at Layout it fits the canvases to the screen, at Render it draws them.
// Without a renderer everything but the drawing still runs (logic tests, benchmarks).

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace tr {

class Engine;
class Canvas;
class GameObject;
class Renderer;

class UiSystem {
  public:
    explicit UiSystem(Engine& engine, Renderer* renderer = nullptr);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The system installed into `engine`, or nullptr.
    static UiSystem* of(const Engine& engine);

    Engine& engine() const { return engine_; }
    Input& input() { return input_; }
    EventSystem& events() { return events_; }

    Renderer* renderer() const { return renderer_; }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Color clearColor() const { return clearColor_; }
    void setClearColor(Color c) { clearColor_ = c; }
    // Runs after the canvases are drawn and before the frame is shown (window screenshots).
    void setAfterDraw(std::function<void(Renderer&)> hook) { afterDraw_ = std::move(hook); }

    // What the phase hooks do, callable on their own.
    void layoutCanvases();
    void drawFrame();

    // Drawing only the frames someone reads (headless runs): the Render phase then draws a frame
    // only when requestFrame() was called for it; logic and layout run every frame all the same.
    bool drawsOnDemand() const { return onDemand_; }
    void setDrawOnDemand(bool on) { onDemand_ = on; }
    // The current frame is drawn at its Render phase.
    void requestFrame() { requestedFrame_ = currentFrame(); }
    // Lays out and draws the current frame now unless it is drawn already; for readers of its pixels.
    void ensureDrawn();

  private:
    uint64_t currentFrame() const;
    void drawNode(GameObject& node, float alpha, float pixelsPerUnit);

    Engine& engine_;
    Renderer* renderer_;
    Input input_;
    EventSystem events_;
    Color clearColor_ = Color::black();
    std::function<void(Renderer&)> afterDraw_;
    std::vector<Canvas*> canvases_;  // the frame's draw order, its storage kept
    int inputHook_ = 0, layoutHook_ = 0, renderHook_ = 0;
    bool onDemand_ = false;
    uint64_t requestedFrame_ = 0, drawnFrame_ = 0;  // engine frame counts; frame 0 is never drawn
};

}  // namespace tr
