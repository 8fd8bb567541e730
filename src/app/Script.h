#pragma once
// A headless run's script: one timed command a line ("at 1.5 tap 270 480"); a `#` at the start of a
// line or after a space starts a comment. Commands run in time order; equal times keep file order.

#include <string>
#include <string_view>
#include <vector>

namespace tr {

struct ScriptCommand {
    enum class Kind {
        Tap,
        Down,
        Move,
        Up,
        Press,
        Key,
        Type,
        Pause,
        Resume,
        Resize,
        Screenshot,
        Dump,
        Await,
        Quit
    };
    double time = 0;  // seconds of the run since start (the run's clock goes on while paused)
    Kind kind = Kind::Quit;
    int finger = 0;
    float x = 0, y = 0;
    int width = 0, height = 0;  // a resize's new screen
    std::string text;           // node name, key, typed text or file
    int line = 0;
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;  // in time order
    std::string error;                    // "line 3: ..." when the script is bad
};

ScriptParse parseScript(const std::string& source);

// Empty when every position lies on the screen as it is at its time (WIDTH x HEIGHT at the start,
// then as the script's resizes leave it), else "line N: ..." for the first that does not.
std::string checkScriptOnScreen(const std::vector<ScriptCommand>& commands, int width, int height);

// The keys a script may press, as the desktop's keyboard names them: letters, digits, "space",
// "return", "escape", "backspace", "tab", "delete", the arrows and the phone's "back".
bool isScriptKey(std::string_view name);

// The time the run ends without a quit: one second after the latest command.
double scriptEnd(const std::vector<ScriptCommand>& commands);

}  // namespace tr
