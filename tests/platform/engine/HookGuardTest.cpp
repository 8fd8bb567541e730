/*
 * Makes a component throw from one chosen hook at a time and checks that the engine logs the
 * failure and goes on running the rest. Thrower fails where it is told to, Steady shows that other
 * objects still get their frames, and ErrorLines gathers what was logged. The last test does the
 * same for hooks attached to a phase of the frame.
 */
#include "platform/engine/HookGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tr {
namespace {

// Collects error lines for as long as it lives. The sink holds this object's address, so an
// instance must not be copied or moved.
struct ErrorLines {
    std::vector<std::string> lines;
    // Set before the constructor body turns logging on, so it holds the earlier state for the
    // destructor to restore.
    bool was = Log::enabled();
    int id;
    ErrorLines() {
        Log::setEnabled(true);
        id = Log::addSink([this](LogLevel level, const std::string& text) {
            if (level == LogLevel::Error) lines.push_back(text);
        });
    }
    ~ErrorLines() {
        Log::removeSink(id);
        Log::setEnabled(was);
    }
};

// Throws from the one hook it is told to; counts the frames it sees otherwise.
class Thrower : public Component {
  public:
    explicit Thrower(std::string hook) : hook_(std::move(hook)) {}
    int updates = 0;

  protected:
    void onCreate() override { fail("onCreate"); }
    void onEnable() override { fail("onEnable"); }
    void onStart() override {
        fail("onStart");
        // Reached only if onStart did not throw. 0.05 seconds is about three frames, well within
        // the six the test steps.
        delay(0.05, [this] { fail("delayed action"); });
    }
    void onUpdate() override {
        // Counted before the possible throw, so a failing onUpdate still shows that it was called
        // in each frame.
        ++updates;
        fail("onUpdate");
    }
    void onPause(bool) override { fail("onPause"); }
    void onDisable() override { fail("onDisable"); }
    void onDestroy() override { fail("onDestroy"); }

  private:
    void fail(const char* hook) {
        if (hook_ == hook) throw std::runtime_error("boom");
    }
    std::string hook_;
};

class Steady : public Component {
  public:
    int updates = 0;

  protected:
    void onUpdate() override { ++updates; }
};

TEST(HookGuard, AThrowingHookIsLoggedWithPathTypeAndHookAndTheFrameCarriesOn) {
    // Each name must match a string given to fail(), and is also the name expected in the log
    // line.
    const char* hooks[] = {"onCreate", "onEnable",  "onStart",   "onUpdate",
                           "onPause",  "onDisable", "onDestroy", "delayed action"};
    for (const char* hook : hooks) {
        SCOPED_TRACE(hook);
        // Declared before the engine and so destroyed after it, which keeps the sink in place
        // while the engine shuts down.
        ErrorLines errors;
        Engine engine;
        GameObject& root = engine.scene().create("root");
        GameObject& node = engine.scene().create("node", &root);
        Thrower& thrower = node.addComponent<Thrower>(hook);
        Steady& steady = engine.scene().create("steady").addComponent<Steady>();
        for (int i = 0; i < 6; ++i)
            engine.step();
        engine.setAppPaused(true);
        engine.setAppPaused(false);
        EXPECT_GE(thrower.updates, std::string(hook) == "onUpdate" ? 6 : 5);
        node.setActive(false);
        node.destroy();
        engine.step();
        // Six steps in the loop and one after the destroy make seven; pausing and resuming take no
        // step between them.
        EXPECT_EQ(steady.updates, 7);  // the others never miss a frame
        std::string expected = "root/node Thrower." + std::string(hook) + " failed: boom";
        int seen = 0;
        for (const std::string& line : errors.lines)
            seen += line == expected;
        // At least one, since a hook such as onUpdate throws again in each frame.
        EXPECT_GE(seen, 1) << (errors.lines.empty() ? "no error line" : errors.lines.front());
    }
}

TEST(HookGuard, AThrowingPhaseHookIsLoggedByItsPhase) {
    ErrorLines errors;
    Engine engine;
    int later = 0;
    // Registered ahead of the counting hook in the same phase, so its throw would cut that one off
    // if it were not caught per hook. Two steps give two error lines and a count of 2.
    engine.addPhaseHook(Engine::Phase::Update, [] { throw std::runtime_error("broken tool"); });
    engine.addPhaseHook(Engine::Phase::Update, [&] { ++later; });
    engine.step();
    engine.step();
    EXPECT_EQ(later, 2);
    ASSERT_EQ(errors.lines.size(), 2u);
    EXPECT_EQ(errors.lines[0], "update hook failed: broken tool");
}

}  // namespace
}  // namespace tr
