/*
 * Turns script text into a checked list of commands. parseScript goes line by line, cutting the
 * comment and letting parseLine fill one ScriptCommand; it then sorts the list by time and runs
 * checkFingers, which relies on that order. Errors travel as strings, empty meaning good, and a
 * failed parse comes with an empty command list. checkScriptOnScreen is a separate step because it
 * needs the starting screen size, which parsing does not have.
 */
#include "app/Script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>
#include <sstream>

#include "app/Flags.h"
#include "platform/engine/NumberText.h"
#include "platform/render/Utf8.h"

namespace tr {
namespace {

constexpr double kTailSeconds = 1.0;
constexpr double kLongestRun = 24 * 3600.0;

// Plain decimal only ("12", "0.25"): no sign, exponent, hex, "inf" or "nan".
bool readNumber(std::istringstream& in, double& out) {
    std::string word;
    if (!(in >> word)) return false;
    size_t dot = word.find('.');
    auto digits = [&](size_t from, size_t to) {
        return to > from && std::all_of(word.begin() + long(from), word.begin() + long(to),
                                        [](char c) { return c >= '0' && c <= '9'; });
    };
    // Without a dot the whole word must be digits; with one, each side needs at least one digit.
    // So ".5" and "5." are refused, and "1.2.3" fails because its second dot is not a digit.
    if (dot == std::string::npos ? !digits(0, word.size()) : !digits(0, dot) || !digits(dot + 1, word.size()))
        return false;
    // Not std::from_chars: the browser build's standard library has no floating-point form of it.
    std::optional<double> value = parseDouble(word);
    if (!value) return false;
    out = *value;
    return true;
}

// Goes by the value, not the spelling: "3.0" reads as 3 and "3.5" fails. On failure out keeps its
// old value.
bool readInt(std::istringstream& in, int& out) {
    double v;
    // The range first: converting a double beyond it to an integer is undefined.
    if (!readNumber(in, v) || v > 1e6 || v < -1e6 || v != double(long(v))) return false;
    out = int(v);
    return true;
}

bool readPoint(std::istringstream& in, ScriptCommand& c) {
    double x, y;
    // Only the upper bound needs a test, since readNumber takes no sign and so yields nothing
    // below zero.
    if (!readNumber(in, x) || !readNumber(in, y) || x > 1e6 || y > 1e6) return false;
    c.x = float(x), c.y = float(y);
    return true;
}

bool readSide(std::istringstream& in, int& out) {
    // A whole number outside the range is still written to out; only the result tells that it is
    // bad.
    return readInt(in, out) && out >= kMinScreenSide && out <= kMaxScreenSide;
}

bool validUtf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        size_t from = pos;
        // A replacement character is taken as a sign of bad bytes, but the text may also contain a
        // real one. It counts as bad only when the bytes just read are not that character's own
        // encoding.
        if (nextCodepoint(text, pos) == kReplacementCharacter &&
            text.substr(from, pos - from) != encodeUtf8(kReplacementCharacter))
            return false;
    }
    return true;
}

std::string lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The text after the verb, without the blanks around it.
std::string restOfLine(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    size_t first = rest.find_first_not_of(" \t\r"), last = rest.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : rest.substr(first, last - first + 1);
}

// Empty when the line is good, otherwise what is wrong with it.
std::string parseLine(const std::string& line, ScriptCommand& c) {
    std::istringstream in(line);
    std::string at, verb;
    in >> at;
    if (at != "at") return "expected 'at T command'";
    if (!readNumber(in, c.time) || c.time > kLongestRun) return "expected a time in seconds after 'at'";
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
    } else if (verb == "key") {
        c.kind = K::Key;
        if (!(in >> c.text)) return "key needs a key";
        // isScriptKey knows lower case only, so "Escape" is lowered for the check and for storing,
        // while the error quotes the key as it was written.
        if (!isScriptKey(lower(c.text))) return "unknown key '" + c.text + "'";
        c.text = lower(c.text);
    } else if (verb == "type") {
        c.kind = K::Type;
        // Blanks inside the text are kept, but a '#' after a blank never gets here, because
        // parseScript strips the comment first.
        c.text = restOfLine(in);
        if (c.text.empty()) return "type needs a text";
        if (!validUtf8(c.text)) return "type: the text is not valid UTF-8";
        return {};
    } else if (verb == "press" || verb == "screenshot" || verb == "dump") {
        c.kind = verb == "press" ? K::Press : verb == "screenshot" ? K::Screenshot : K::Dump;
        if (!(in >> c.text)) return verb + " needs a " + (c.kind == K::Press ? "node name" : "file");
    } else if (verb == "await") {
        c.kind = K::Await;
        if (!(in >> c.text)) return "await needs a file";
    } else if (verb == "resize") {
        c.kind = K::Resize;
        if (!readSide(in, c.width) || !readSide(in, c.height))
            return "resize needs W H in whole pixels, each from " + std::to_string(kMinScreenSide) + " to " +
                   std::to_string(kMaxScreenSide);
    } else if (verb == "pause" || verb == "resume" || verb == "quit") {
        c.kind = verb == "pause" ? K::Pause : verb == "resume" ? K::Resume : K::Quit;
    } else {
        return "unknown command '" + verb + "'";
    }
    // Also catches names with a blank in them, as names are read as one word: "dump my file.json"
    // takes "my" and reports "file.json".
    std::string extra;
    if (in >> extra) return "unexpected '" + extra + "' at the end";
    return {};
}

// A '#' within a word stays: "press Item#2 # again" keeps "press Item#2 ".
void stripComment(std::string& line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            line.erase(i);
            return;
        }
}

// A finger put down again before it lifted would touch twice where a hand cannot.
std::string checkFingers(const std::vector<ScriptCommand>& commands) {
    using K = ScriptCommand::Kind;
    std::map<int, int> downAt;  // finger -> the line that put it down
    for (const ScriptCommand& c : commands) {
        // An up is not checked against a down, so lifting or moving a finger that was never put
        // down passes; only a second down without an up between is refused.
        if (c.kind == K::Up) downAt.erase(c.finger);
        if (c.kind != K::Down) continue;
        auto [it, fresh] = downAt.try_emplace(c.finger, c.line);
        if (!fresh)
            return "line " + std::to_string(c.line) + ": finger " + std::to_string(c.finger) +
                   " is already down (since line " + std::to_string(it->second) + "); lift it with 'up " +
                   std::to_string(c.finger) + "' first";
    }
    return {};
}

}  // namespace

bool isScriptKey(std::string_view name) {
    static constexpr std::array<std::string_view, 11> kNamed = {
        "space", "return", "escape", "backspace", "tab", "delete", "up", "down", "left", "right", "back"};
    if (name.size() == 1) return (name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9');
    return std::find(kNamed.begin(), kNamed.end(), name) != kNamed.end();
}

ScriptParse parseScript(const std::string& source) {
    ScriptParse result;
    // Some editors start a UTF-8 file with a byte-order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream lines(source.starts_with(kByteOrderMark) ? source.substr(kByteOrderMark.size()) : source);
    std::string line;
    // Blank and comment lines are counted too, so the number matches the line in the source file.
    for (int number = 1; std::getline(lines, line); ++number) {
        stripComment(line);
        // With '\r' among the blanks, an empty line of a file with CRLF endings is skipped as
        // well.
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
    std::stable_sort(result.commands.begin(), result.commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; });
    // Judged in time order, not file order: "at 3 down 0 5 5" written above "at 1 down 0 5 5" and
    // "at 2 up 0" passes, as it runs down, up, down.
    if (std::string why = checkFingers(result.commands); !why.empty()) {
        result.commands.clear();
        result.error = std::move(why);
    }
    return result;
}

std::string checkScriptOnScreen(const std::vector<ScriptCommand>& commands, int width, int height) {
    using K = ScriptCommand::Kind;
    for (const ScriptCommand& c : commands) {
        // width and height serve as the current screen, so the commands must be in time order; a
        // resize applies to the positions after it.
        if (c.kind == K::Resize) {
            width = c.width;
            height = c.height;
            continue;
        }
        if (c.kind != K::Tap && c.kind != K::Down && c.kind != K::Move) continue;
        // The far edges are outside: on a screen 540 wide, x 539.5 is on it and 540 is off. Zero
        // needs no test, since parsed positions are never negative.
        if (c.x < float(width) && c.y < float(height)) continue;
        std::ostringstream why;
        why << "line " << c.line << ": " << c.x << " " << c.y << " lies off the " << width << "x" << height
            << " screen";
        return why.str();
    }
    return {};
}

double scriptEnd(const std::vector<ScriptCommand>& commands) {
    // Starting from 0, an empty script ends after the tail alone, at 1 s.
    double latest = 0;
    for (const ScriptCommand& c : commands)
        latest = std::max(latest, c.time);
    return latest + kTailSeconds;
}

}  // namespace tr
