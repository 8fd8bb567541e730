/*
 * Builds an engine with default services, runs its frames and takes it apart in a set order. Each
 * registered component stores its index in one list; removal leaves a null slot there, so walks by
 * index survive hooks that add or remove components. Phase hooks are likewise emptied first and
 * erased later. step() closes both kinds of gap at its end, once its own walks are over.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Templates.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/HookGuard.h"
#include "platform/net/FakeHttp.h"
#include "platform/prefs/MemoryPrefs.h"

namespace tr {
namespace {
// Indexed by Phase in runHooks, so the order must match the enum: Phase::Input is 1 and gives
// "input hook".
constexpr const char* kPhaseHookNames[] = {"before-input hook", "input hook",  "update hook",
                                           "late-update hook",  "layout hook", "render hook",
                                           "end-of-frame hook"};
Engine* currentEngine = nullptr;
uint64_t nextEngineId = 1;

// The process id keeps processes apart and the counter keeps engines within one process apart.
// Only the path is made here, not the folder.
std::filesystem::path privateTempFolder() {
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() /
           ("tap-race-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
}
}  // namespace

Engine::Engine(EngineSettings settings)
    : settings_(settings),
      id_(nextEngineId++),
      random_(settings.seed),
      registry_(std::make_unique<ComponentRegistry>()),
      previous_(currentEngine),
      scene_(std::make_unique<Scene>(*this)) {
    currentEngine = this;
    prefs_ = std::make_unique<MemoryPrefs>();
    http_ = std::make_unique<FakeHttp>(mainThread_);
    audio_ = std::make_unique<RecordingAudio>();
    tempFolder_ = privateTempFolder();
    paths_ = std::make_unique<Paths>(tempFolder_ / "data", tempFolder_ / "cache");
    // Built from the scene and the registry, so it comes after both here and goes before them in
    // the destructor.
    templates_ = std::make_unique<Templates>(*scene_, *registry_, assets_);
    registry_->add<RectTransform>("RectTransform");
}

Engine::~Engine() {
    shuttingDown_ = true;
    templates_.reset();
    scene_.reset();
    services_.clear();
    http_.reset();  // joins any worker before the folders go
    renderer_.reset();
    // The overload with an error code reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(tempFolder_, ignored);
    if (currentEngine == this) currentEngine = previous_;
}

Engine& Engine::current() {
    return *currentEngine;
}

Engine* Engine::currentOrNull() {
    return currentEngine;
}

void Engine::setScreenSize(int width, int height) {
    settings_.width = width > 0 ? width : 1;
    settings_.height = height > 0 ? height : 1;
}

void Engine::setPrefs(std::unique_ptr<Prefs> prefs) {
    if (prefs) prefs_ = std::move(prefs);
}

void Engine::setHttp(std::unique_ptr<Http> http) {
    if (http) http_ = std::move(http);
}

void Engine::setPaths(std::unique_ptr<Paths> paths) {
    if (paths) paths_ = std::move(paths);
}

void Engine::setAudio(std::unique_ptr<Audio> audio) {
    if (audio) audio_ = std::move(audio);
}

void Engine::setRenderer(std::unique_ptr<Renderer> renderer) {
    // Null is accepted here, unlike in the other setters: it takes the renderer away.
    renderer_ = std::move(renderer);
}

void Engine::registerComponent(Component& c) {
    c.updateIndex_ = int(components_.size());
    components_.push_back(&c);
}

void Engine::unregisterComponent(Component& c) {
    // An index of -1 means not listed, so a second call changes nothing and deadSlots_ counts each
    // gap once.
    if (c.updateIndex_ < 0) return;
    components_[size_t(c.updateIndex_)] = nullptr;
    c.updateIndex_ = -1;
    ++deadSlots_;
}

void Engine::queueStart(Component& c) {
    pendingStarts_.emplace_back(&c);
}

// Closes the gaps in place, keeping the order: [A, null, C] becomes [A, C] and C's index goes from
// 2 to 1.
void Engine::compactComponents() {
    if (deadSlots_ == 0) return;
    size_t out = 0;
    for (Component* c : components_) {
        if (!c) continue;
        c->updateIndex_ = int(out);
        components_[out++] = c;
    }
    components_.resize(out);
    deadSlots_ = 0;
}

void Engine::runStarts() {
    // A start may enable more components; those start in this frame too.
    for (int round = 0; round < 100 && !pendingStarts_.empty(); ++round) {
        // After the swap, starts queued by a hook land in the other vector, not the one being
        // walked.
        startBatch_.swap(pendingStarts_);
        for (auto& h : startBatch_) {
            Component* c = h.get();
            if (!c || c->started_ || !c->live_) continue;
            // Set before the hook runs, so a component queued twice still starts once.
            c->started_ = true;
            guardHook(c, "onStart", [c] { c->onStart(); });
        }
        startBatch_.clear();
    }
}

void Engine::runUpdates() {
    // Components added during the walk wait for their first-frame hook in the next frame.
    size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        // Read by index each time, since a hook that adds a component may move the vector's
        // storage.
        Component* c = components_[i];
        if (c && c->live_ && c->started_) guardHook(c, "onUpdate", [c] { c->onUpdate(); });
    }
}

int Engine::addPhaseHook(Phase phase, std::function<void()> hook) {
    hooks_.push_back({nextHookId_, phase, std::move(hook)});
    return nextHookId_++;
}

void Engine::removePhaseHook(int id) {
    for (auto& h : hooks_)
        if (h.id == id) h.hook = nullptr;
}

void Engine::runHooks(Phase phase) {
    // The size is read afresh, so a hook added for this phase while it runs still gets its turn in
    // the same frame.
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == phase && hooks_[i].hook) {
            auto hook = hooks_[i].hook;  // a hook may add or remove hooks
            guardHook(nullptr, kPhaseHookNames[int(phase)], hook);
        }
}

void Engine::step(double realDelta) {
    time_.advance(realDelta, paused_);
    runStarts();
    runHooks(Phase::BeforeInput);
    runHooks(Phase::Input);
    runUpdates();
    scheduler_.runDue(time_.time());
    tweens_.update(time_.deltaTimePrecise());
    runHooks(Phase::Update);
    mainThread_.drain();
    runHooks(Phase::LateUpdate);
    runHooks(Phase::Layout);
    runHooks(Phase::Render);
    scheduler_.runEndOfFrame();
    runHooks(Phase::EndOfFrame);
    scene_->flushDestroyed();
    compactComponents();
    std::erase_if(hooks_, [](const PhaseHook& h) { return !h.hook; });
}

void Engine::setAppPaused(bool paused) {
    if (paused_ == paused) return;
    // Set before the hooks, so appPaused() already gives the new state inside onPause.
    paused_ = paused;
    size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        // Enabled components that have not started yet hear of it too, unlike in runUpdates.
        if (c && c->live_) guardHook(c, "onPause", [c, paused] { c->onPause(paused); });
    }
}

}  // namespace tr
