#pragma once
// A headless run's script: one timed command a line ("at 1.5 tap 270 480"), `#` starts a comment.

#include <optional>
#include <string>
#include <vector>

namespace tr {

struct ScriptCommand {
    enum class Kind { Tap, Down, Move, Up, Press, Key, Screenshot, Dump, Await, Quit };
    double time = 0;  // game seconds since start
    Kind kind = Kind::Quit;
    int finger = 0;
    float x = 0, y = 0;
    std::string text;  // node name, key, or file
    int line = 0;
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;  // in file order
    std::string error;                    // "line 3: ..." when the script is bad
};

ScriptParse parseScript(const std::string& source);

}  // namespace tr
