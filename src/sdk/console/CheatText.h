#pragma once
// Text of the developer console: numbers read and written the same on every machine (never through
// the locale), the signature line of a command, and a typed value read from a parameter row.

#include <optional>
#include <string>
#include <string_view>

#include "sdk/console/CheatMethod.h"

namespace InHouseSDK {

// The whole trimmed text as a decimal integer, or none.
std::optional<int> ParseCheatInt(std::string_view text);
// The whole trimmed text as a decimal number ("0.4", "-2", "1e3"), or none; never reads a comma.
std::optional<float> ParseCheatFloat(std::string_view text);
// Plain decimal in the shortest form that reads back the same: 0.4 -> "0.4", 3 -> "3".
std::string FormatCheatNumber(float value);
// The command search: the trimmed text anywhere in the name, ignoring case; empty matches all.
bool MatchesCheatSearch(std::string_view name, std::string_view search);
std::string FormatCheatValue(const CheatValue& value);

// "System.Int32", "System.Single"... as the system's type table names them.
std::string FullTypeName(const CheatParameter& parameter);
std::string FullTypeName(CheatType type);
// The type as an input row is named after it: "Int32", "Single", the enumeration's own name...
std::string ShortTypeName(const CheatParameter& parameter);
// "void SettingFps(int fps, int vSyncCount)".
std::string SignatureLine(const CheatMethod& method);

// What a parameter row hands to the command. Unparsable numbers become -1 (-1.0 for a float);
// `valid` says whether the text was read as typed.
struct CheatReading {
    CheatValue value;
    bool valid = true;
};
CheatReading ReadCheatValue(const CheatParameter& parameter, const std::string& fieldText, bool toggle,
                            int selectedOption);

}  // namespace InHouseSDK
