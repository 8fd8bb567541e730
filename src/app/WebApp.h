#pragma once
// The browser program: puts the page's services into an engine, waits for the shipped fonts, loads
// the scene, and runs one frame per animation frame of the page (real clock, paused while the page
// is hidden).

#include <memory>
#include <string>

#include "app/FrameCost.h"

namespace tr {

class Engine;
class UiSystem;
class WebGlRenderer;
class WebInput;

class WebApp {
  public:
    static constexpr const char* kCanvas = "#canvas";
    static constexpr const char* kDefaultScene = "Scenes/Main";
    static constexpr const char* kDataDir = "/data";
    // A longer gap (a hidden tab, a debugger) is not caught up at once.
    static constexpr double kMaxFrameSeconds = 0.1;

    WebApp();
    ~WebApp();

    // False (logged) when the page cannot run the game, e.g. without WebGL.
    bool start();
    // One frame: input, a step of the engine, the drawing. Returns false once the game cannot go on.
    bool tick();

    FrameCost& frameCost() { return frameCost_; }

  private:
    bool loadScene();

    std::unique_ptr<Engine> engine_;
    WebGlRenderer* renderer_ = nullptr;  // owned by the engine
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<WebInput> input_;
    bool sceneLoaded_ = false;
    bool waitForDrawing_ = false;
    double lastFrame_ = 0;
    FrameCost frameCost_;
};

}  // namespace tr
