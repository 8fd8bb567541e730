#include "app/Script.h"

#include <cmath>
#include <sstream>

namespace tr {
namespace {

bool readNumber(std::istringstream& in, double& out) {
    std::string word;
    if (!(in >> word)) return false;
    try {
        size_t used = 0;
        out = std::stod(word, &used);
        return used == word.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool readInt(std::istringstream& in, int& out) {
    double v;
    if (!readNumber(in, v) || v != std::floor(v) || v < 0 || v > 1e6) return false;
    out = int(v);
    return true;
}

bool readPoint(std::istringstream& in, ScriptCommand& c) {
    double x, y;
    if (!readNumber(in, x) || !readNumber(in, y)) return false;
    c.x = float(x), c.y = float(y);
    return true;
}

// Empty when the line is good, otherwise what is wrong with it.
std::string parseLine(const std::string& line, ScriptCommand& c) {
    std::istringstream in(line);
    std::string at, verb;
    in >> at;
    if (at != "at") return "expected 'at T command'";
    if (!readNumber(in, c.time) || c.time < 0) return "expected a time in seconds after 'at'";
    if (!(in >> verb)) return "missing command after the time";
    using K = ScriptCommand::Kind;
    if (verb == "tap") {
        c.kind = K::Tap;
        if (!readPoint(in, c)) return "tap needs X Y";
    } else if (verb == "down" || verb == "move") {
        c.kind = verb == "down" ? K::Down : K::Move;
        if (!readInt(in, c.finger) || !readPoint(in, c)) return verb + " needs ID X Y";
    } else if (verb == "up") {
        c.kind = K::Up;
        if (!readInt(in, c.finger)) return "up needs ID";
    } else if (verb == "press" || verb == "key" || verb == "screenshot" || verb == "dump") {
        c.kind = verb == "press" ? K::Press : verb == "key" ? K::Key : verb == "screenshot" ? K::Screenshot : K::Dump;
        if (!(in >> c.text)) return verb + " needs a " + (c.kind == K::Press ? "node name" : c.kind == K::Key ? "key" : "file");
    } else if (verb == "await") {
        c.kind = K::Await;
        if (!(in >> c.text)) return "await needs a file";
    } else if (verb == "quit") {
        c.kind = K::Quit;
    } else {
        return "unknown command '" + verb + "'";
    }
    std::string extra;
    if (in >> extra) return "unexpected '" + extra + "' at the end";
    return {};
}

}  // namespace

ScriptParse parseScript(const std::string& source) {
    ScriptParse result;
    std::istringstream lines(source);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        ScriptCommand c;
        c.line = number;
        if (std::string why = parseLine(line, c); !why.empty()) {
            result.commands.clear();
            result.error = "line " + std::to_string(number) + ": " + why;
            return result;
        }
        result.commands.push_back(std::move(c));
    }
    return result;
}

}  // namespace tr
