#pragma once
// One developer-console command: its name, result type and typed parameters, and what it does.
// Commands are registered explicitly, in the order the console lists them.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace InHouseSDK {

class SCheatTool;

enum class CheatType { Void, Bool, Int, Float, String, Enum };

// An enumeration a parameter can take: members in declaration order with their numeric values,
// which need not be 0, 1, 2...
struct CheatEnum {
    std::string name;
    std::vector<std::pair<std::string, int>> members;
};

// A parameter's or result's value; an enumeration member travels as its numeric value.
using CheatValue = std::variant<std::monostate, bool, int, float, std::string>;

struct CheatParameter {
    std::string name;
    CheatType type = CheatType::String;
    std::optional<CheatValue> defaultValue;
    const CheatEnum* enumType = nullptr;  // only for CheatType::Enum
};

struct CheatMethod {
    using Body = std::function<CheatValue(SCheatTool&, const std::vector<CheatValue>&)>;

    std::string name;
    CheatType result = CheatType::Void;
    std::vector<CheatParameter> parameters;
    Body body;
};

}  // namespace InHouseSDK
