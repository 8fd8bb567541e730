#pragma once
// The engine: the scene and the services, and the frame loop that drives them in a fixed order:
// first-frame hooks, input sources (scripts), input, every-frame hooks, delayed actions, tweens, the
// main-thread queue, layout, render, end-of-frame actions, then the frame's destructions.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Services.h"
#include "platform/engine/Time.h"
#include "platform/files/Paths.h"
#include "platform/net/Http.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"

namespace tr {

// Kept out of this header: they bring the JSON codec (platform/assets/ComponentRegistry.h,
// platform/assets/Templates.h).
class ComponentRegistry;
class Templates;

struct EngineSettings {
    bool headless = true;
    uint64_t seed = 1;
    int width = 540;
    int height = 960;
};

class Engine {
  public:
    static constexpr double kFixedStep = 1.0 / 60.0;

    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the game runs in (the most recently made one that still exists).
    static Engine& current();
    static Engine* currentOrNull();

    // Unique within the process, never reused: tells one engine from a later one at the same address.
    uint64_t id() const { return id_; }
    // True from the start of the engine's destruction: nothing new should be made then.
    bool shuttingDown() const { return shuttingDown_; }

    const EngineSettings& settings() const { return settings_; }
    bool headless() const { return settings_.headless; }
    Scene& scene() { return *scene_; }
    Time& time() { return time_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    Tweens& tweens() { return tweens_; }
    Assets& assets() { return assets_; }
    ComponentRegistry& components() { return *registry_; }
    Templates& templates() { return *templates_; }

    // Machine services. A new engine has test-friendly ones (memory prefs, a private temporary
    // data folder, an HTTP client that answers nothing); the program puts the real ones in.
    Prefs& prefs() { return *prefs_; }
    void setPrefs(std::unique_ptr<Prefs> prefs);
    Http& http() { return *http_; }
    void setHttp(std::unique_ptr<Http> http);
    Paths& paths() { return *paths_; }
    void setPaths(std::unique_ptr<Paths> paths);
    // A silent backend that records what played, until the program puts in a real one.
    Audio& audio() { return *audio_; }
    void setAudio(std::unique_ptr<Audio> audio);
    // No renderer: logic only (tests, benchmarks of logic).
    Renderer* renderer() { return renderer_.get(); }
    void setRenderer(std::unique_ptr<Renderer> renderer);

    // The services the composition root put in (games, analytics, the machine's own services...);
    // they go after the scene, so its objects' destroy hooks may still use them.
    Services& services() { return services_; }
    const Services& services() const { return services_; }

    // Screen size in pixels.
    Vec2 screenSize() const { return {float(settings_.width), float(settings_.height)}; }
    void setScreenSize(int width, int height);
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // Frames per screen refresh asked for (0: none); the window's renderer picks vsync itself.
    int vSyncCount() const { return vSyncCount_; }
    void setVSyncCount(int count) { vSyncCount_ = count; }
    bool multiTouch() const { return multiTouch_; }
    void setMultiTouch(bool on) { multiTouch_ = on; }

    // One frame of `realDelta` seconds (headless callers pass kFixedStep).
    void step(double realDelta = kFixedStep);
    // Window minimised or focus lost: game time stops and components hear of it.
    void setAppPaused(bool paused);
    bool appPaused() const { return paused_; }

    // Extra work in the loop, for the platform's systems (input, tweens, UI) and for tools. Hooks of
    // one phase run in the order they were added; BeforeInput is for what feeds this frame's input.
    enum class Phase { BeforeInput, Input, Update, LateUpdate, Layout, Render, EndOfFrame };
    int addPhaseHook(Phase phase, std::function<void()> hook);
    void removePhaseHook(int id);

    // Called by the scene.
    void registerComponent(Component& c);
    void unregisterComponent(Component& c);
    void queueStart(Component& c);

  private:
    void runStarts();
    void runUpdates();
    void runHooks(Phase phase);
    void compactComponents();

    EngineSettings settings_;
    uint64_t id_;
    bool shuttingDown_ = false;
    Time time_;
    Random random_;
    Scheduler scheduler_;
    MainThreadQueue mainThread_;
    Tweens tweens_;
    Assets assets_;
    std::unique_ptr<ComponentRegistry> registry_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Http> http_;
    std::unique_ptr<Paths> paths_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Renderer> renderer_;
    Services services_;
    std::filesystem::path tempFolder_;  // the default data folder, removed with the engine
    int targetFrameRate_ = 60;
    int vSyncCount_ = 0;
    bool multiTouch_ = true;
    bool paused_ = false;

    std::vector<Component*> components_;  // every living component; null slots until compacted
    size_t deadSlots_ = 0;
    std::vector<Handle<Component>> pendingStarts_, startBatch_;
    struct PhaseHook {
        int id;
        Phase phase;
        std::function<void()> hook;
    };
    std::vector<PhaseHook> hooks_;
    int nextHookId_ = 1;
    Engine* previous_ = nullptr;

    std::unique_ptr<Scene> scene_;  // after the services: its objects' hooks may use them
    std::unique_ptr<Templates> templates_;
};

}  // namespace tr
