#pragma once
// Plays a script into a headless engine on the run's clock (which goes on while the app is paused):
// input at the first frame at or after each command's time, queued before the frame's input begins
// so it is dispatched in that frame as a real touch would be; screenshots and dumps once the frame is
// drawn. Only frames with a screenshot are drawn.

#include <string>
#include <vector>

#include "app/Script.h"

namespace tr {

class Engine;
class UiSystem;

class ScriptRunner {
  public:
    ScriptRunner(Engine& engine, UiSystem& ui, std::vector<ScriptCommand> commands);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    bool finished() const { return quit_ || !error_.empty(); }
    bool quitRequested() const { return quit_; }
    // A command that could not be carried out ("line 4: press Play: no visible node ..."): exit 2.
    const std::string& error() const { return error_; }
    // Every screenshot and dump written, in order.
    const std::vector<std::string>& written() const { return written_; }

    // The nodes `press NAME` would consider: visible, with the path NAME or ending in /NAME.
    static std::vector<std::string> candidates(Engine& engine, const std::string& name);

  private:
    void runInput();
    void runOutput();
    bool press(const ScriptCommand& c);
    // As a window resize: the frame takes the new size, then the screen the UI lays out on.
    bool resize(const ScriptCommand& c);
    // Holds the frame until the file exists (background work done), or fails the script.
    bool await(const ScriptCommand& c);
    bool write(const ScriptCommand& c);
    void fail(const ScriptCommand& c, const std::string& why);

    Engine& engine_;
    UiSystem& ui_;
    std::vector<ScriptCommand> commands_;
    size_t nextInput_ = 0;
    std::vector<const ScriptCommand*> dueOutput_;
    std::vector<std::string> written_;
    std::string error_;
    bool quit_ = false;
    int inputHook_ = 0, outputHook_ = 0;
};

}  // namespace tr
