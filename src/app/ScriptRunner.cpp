/*
 * Feeds script commands to an engine through two phase hooks that live as long as the runner.
 * Before input, runInput carries out the commands that are due, but only notes screenshots, dumps
 * and quits in dueOutput_; runOutput works these off at the end of the frame. The noted pointers
 * aim into commands_, so that list must not change after construction. The first failure is kept
 * in error_, which makes finished() true and stops the commands after it.
 */
#include "app/ScriptRunner.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/SceneDump.h"
#include "platform/engine/Engine.h"
#include "platform/files/Paths.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/services/ScreenCapture.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiSystem.h"

namespace tr {
namespace {
// Fixed steps add up to a hair under whole seconds; a command at 2 s runs on frame 120.
constexpr double kTimeEpsilon = 1e-6;
// How long `await` lets background work (downloads, file writes) take, in real time.
constexpr std::chrono::seconds kAwaitLimit{15};

// The name must cover whole path parts: "Play" matches "Menu/Play", where the character before it
// is '/', but not "Menu/AutoPlay". The size test comes first because it keeps the index of that
// character in range.
bool matches(const std::string& path, const std::string& name) {
    if (path == name) return true;
    return path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
           path[path.size() - name.size() - 1] == '/';
}
}  // namespace

ScriptRunner::ScriptRunner(Engine& engine, UiSystem& ui, std::vector<ScriptCommand> commands)
    : engine_(engine), ui_(ui), commands_(std::move(commands)) {
    inputHook_ = engine_.addPhaseHook(Engine::Phase::BeforeInput, [this] { runInput(); });
    outputHook_ = engine_.addPhaseHook(Engine::Phase::EndOfFrame, [this] { runOutput(); });
}

// Both hooks call into this object, so they must be gone before it is; the engine therefore has to
// outlive the runner.
ScriptRunner::~ScriptRunner() {
    engine_.removePhaseHook(inputHook_);
    engine_.removePhaseHook(outputHook_);
}

void ScriptRunner::fail(const ScriptCommand& c, const std::string& why) {
    // Later failures are dropped, so the message names the cause and not what followed from it.
    if (error_.empty()) error_ = "line " + std::to_string(c.line) + ": " + why;
}

std::vector<std::string> ScriptRunner::candidates(Engine& engine, const std::string& name) {
    std::vector<std::string> found;
    engine.scene().forEachObject(
        [&](GameObject& o) {
            std::string path = o.path();
            if (matches(path, name) && isVisible(o)) found.push_back(path);
            return true;
        },
        false);
    return found;
}

bool ScriptRunner::press(const ScriptCommand& c) {
    auto found = candidates(engine_, c.text);
    // Exactly one match is required. When several nodes share a name, a longer ending of the path,
    // such as "Shop/Close", can tell them apart.
    if (found.size() != 1) {
        std::string list;
        for (auto& f : found)
            list += (list.empty() ? "" : ", ") + f;
        fail(c,
             "press " + c.text + ": " +
                 (found.empty() ? "no visible node has that name" : "more than one visible node: " + list));
        return false;
    }
    GameObject* node = engine_.scene().findByPath(found.front());
    // The middle of what shows of it: a list entry half scrolled out is pressed where it is seen.
    Rect r = RectMask::visibleBox(*node);
    // The box is y up and the tap y down: on a screen 960 high, a box at y 100 with height 40 is
    // tapped at 960 - 120 = 840.
    ui_.input().tap({r.x + r.w / 2, engine_.screenSize().y - (r.y + r.h / 2)});
    return true;
}

bool ScriptRunner::resize(const ScriptCommand& c) {
    // Without a renderer only the engine's screen size changes. If the renderer refuses, the
    // engine keeps its old size, so the two do not drift apart.
    if (Renderer* renderer = ui_.renderer(); renderer && !renderer->resizeHeadless(c.width, c.height))
        return fail(c, "resize: the frame cannot take " + std::to_string(c.width) + "x" +
                           std::to_string(c.height)),
               false;
    engine_.setScreenSize(c.width, c.height);
    return true;
}

void ScriptRunner::runInput() {
    // This clock must run on during a pause, or the script's resume would never fall due.
    double now = engine_.time().realTime();
    Input& input = ui_.input();
    using K = ScriptCommand::Kind;
    // finished() is tested on each pass, so a failed press or await also stops the commands due in
    // the same frame.
    while (nextInput_ < commands_.size() && !finished() && commands_[nextInput_].time <= now + kTimeEpsilon) {
        const ScriptCommand& c = commands_[nextInput_++];
        switch (c.kind) {
            case K::Tap:
                input.tap({c.x, c.y});
                break;
            case K::Down:
                input.pointerDown(c.finger, {c.x, c.y});
                break;
            case K::Move:
                input.pointerMove(c.finger, {c.x, c.y});
                break;
            case K::Up:
                input.pointerUp(c.finger);
                break;
            case K::Key:
                input.pressKey(c.text);
                break;
            case K::Type:
                input.typeText(c.text);
                break;
            case K::Press:
                press(c);
                break;
            case K::Await:
                await(c);
                break;
            case K::Pause:
                engine_.setAppPaused(true);
                break;
            case K::Resume:
                engine_.setAppPaused(false);
                break;
            case K::Resize:
                resize(c);
                break;
            case K::Screenshot:
                ui_.requestFrame();
                dueOutput_.push_back(&c);
                break;
            case K::Dump:
            // A quit waits for the end of the frame as well, so outputs noted before it are still
            // written and input due in this frame is still queued.
            case K::Quit:
                dueOutput_.push_back(&c);
                break;
        }
    }
}

bool ScriptRunner::await(const ScriptCommand& c) {
    // Game time stands still meanwhile; answers from other threads still reach the main thread.
    auto deadline = std::chrono::steady_clock::now() + kAwaitLimit;
    // With an error code, exists() returns false instead of throwing, so a path that cannot be
    // examined is waited for until the deadline.
    std::error_code ec;
    while (!std::filesystem::exists(c.text, ec)) {
        if (std::chrono::steady_clock::now() > deadline)
            return fail(c, "await: " + c.text + " did not appear within " +
                               std::to_string(kAwaitLimit.count()) + " s"),
                   false;
        // This loop blocks the main thread, so a file that depends on a task queued for that
        // thread would never appear without this call.
        engine_.mainThread().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool ScriptRunner::write(const ScriptCommand& c) {
    if (c.kind == ScriptCommand::Kind::Screenshot) {
        Renderer* renderer = ui_.renderer();
        if (!renderer) return fail(c, "screenshot: nothing is rendered in this run"), false;
        ui_.ensureDrawn();
        if (!saveScreenshot(*renderer, ScreenCapture::encoder(engine_), c.text))
            return fail(c, "screenshot: cannot write " + c.text), false;
    } else if (!writeFileAtomic(c.text, dumpText(engine_), FileAccess::Plain)) {
        return fail(c, "dump: cannot write " + c.text), false;
    }
    // Reached only after a successful write, so a failed file is not listed.
    written_.push_back(c.text);
    return true;
}

void ScriptRunner::runOutput() {
    for (const ScriptCommand* c : dueOutput_) {
        // Outputs noted after a quit are skipped, and so are all of them if an input command
        // failed earlier in this frame.
        if (finished()) break;
        if (c->kind == ScriptCommand::Kind::Quit)
            quit_ = true;
        else
            write(*c);
    }
    // Runs after an early break too, so nothing skipped is left for a later frame.
    dueOutput_.clear();
}

}  // namespace tr
