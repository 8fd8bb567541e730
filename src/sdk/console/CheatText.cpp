/*
 * Converts console text to typed values and back, for the command search, the labels and the
 * parameter rows. ReadCheatValue picks a parser by the parameter's type and pairs the result with
 * a validity flag. FormatCheatNumber tests its own output with ParseCheatFloat, so a change to
 * what that parser accepts also changes how numbers are printed. The functions share no state and
 * can be called in any order.
 */
#include "sdk/console/CheatText.h"

#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>

#include "sdk/core/STrim.h"

namespace InHouseSDK {

namespace {

// The search resumes after the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, since an empty string matches at every position.
void replaceAll(std::string& s, std::string_view from, std::string_view to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// Only a to z change; other bytes, such as those of UTF-8 letters, pass through whatever the
// locale.
std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

}  // namespace

bool MatchesCheatSearch(std::string_view name, std::string_view search) {
    // Only the search text is trimmed, not the name: " fps " becomes "FPS" and is found in
    // "SETTINGFPS".
    std::string wanted = upperAscii(STrim(search));
    return wanted.empty() || upperAscii(name).find(wanted) != std::string::npos;
}

std::optional<int> ParseCheatInt(std::string_view text) {
    // `whole` owns the trimmed text that the view `t` points into, so it must outlive the parsing.
    std::string whole = STrim(text);
    std::string_view t = whole;
    // from_chars does not accept a leading plus, so it is taken off first.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // "12a" stops at the letter and "3000000000" is out of range for an int; both give none.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return value;
}

std::optional<float> ParseCheatFloat(std::string_view text) {
    std::string t = STrim(text);
    if (t.empty()) return std::nullopt;
    // Keeps words such as "inf" and "nan", hexadecimal digits and commas away from the stream.
    for (char c : t)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' ||
              c == 'E'))
            return std::nullopt;
    std::istringstream in(t);
    in.imbue(std::locale::classic());
    float value = 0;
    in >> value;
    // The stream must have used up the text: "1-2" stops at the minus, before the end, and is
    // refused.
    if (in.fail() || !in.eof() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string FormatCheatNumber(float value) {
    // Below 1e9 the cast to long long cannot overflow, and 3.0 prints as "3" without a point.
    if (value == std::floor(value) && std::fabs(value) < 1e9f)
        return std::to_string(static_cast<long long>(value));
    // Nine significant digits are enough to restore any finite float. 0.125 gives "0.1", then
    // "0.12", then "0.125", which reads back equal and is returned.
    for (int precision = 1; precision <= 9; ++precision) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out.precision(precision);
        out << value;
        std::optional<float> back = ParseCheatFloat(out.str());
        if (back && *back == value) return out.str();
    }
    // Reached by values the parser refuses to read back, such as infinity.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(9);
    out << value;
    return out.str();
}

std::string FormatCheatValue(const CheatValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) return FormatCheatNumber(*f);
    if (const std::string* s = std::get_if<std::string>(&value)) return *s;
    // A command without a result holds monostate and gives empty text.
    return {};
}

std::string FullTypeName(CheatType type) {
    switch (type) {
        case CheatType::Void:
            return "System.Void";
        case CheatType::Bool:
            return "System.Boolean";
        case CheatType::Int:
            return "System.Int32";
        case CheatType::Float:
            return "System.Single";
        case CheatType::String:
            return "System.String";
        case CheatType::Enum:
            return "System.Enum";
    }
    return "System.Object";
}

std::string FullTypeName(const CheatParameter& parameter) {
    // Without an enumType the parameter falls back to the general "System.Enum".
    if (parameter.type == CheatType::Enum && parameter.enumType) return parameter.enumType->name;
    return FullTypeName(parameter.type);
}

std::string ShortTypeName(const CheatParameter& parameter) {
    std::string full = FullTypeName(parameter);
    size_t dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

std::string SignatureLine(const CheatMethod& method) {
    std::string parameters;
    for (const CheatParameter& p : method.parameters) {
        if (!parameters.empty()) parameters += ", ";
        parameters += FullTypeName(p) + " " + p.name;
    }
    std::string line = FullTypeName(method.result) + " " + method.name + "(" + parameters + ")";
    replaceAll(line, "System.", "");
    replaceAll(line, "Boolean", "bool");
    replaceAll(line, "Int32", "int");
    replaceAll(line, "Single", "float");
    replaceAll(line, "String", "string");
    replaceAll(line, "Void", "void");
    return line;
}

CheatReading ReadCheatValue(const CheatParameter& parameter, const std::string& fieldText, bool toggle,
                            int selectedOption) {
    switch (parameter.type) {
        case CheatType::Enum: {
            // The member at the selected position: values may have gaps.
            const CheatEnum* e = parameter.enumType;
            // A missing enumeration or a position outside its members reads as -1 and not valid.
            if (!e || selectedOption < 0 || selectedOption >= int(e->members.size())) return {-1, false};
            return {e->members[size_t(selectedOption)].second, true};
        }
        case CheatType::Bool:
            return {toggle, true};
        case CheatType::String:
            return {fieldText, true};
        case CheatType::Float: {
            std::optional<float> f = ParseCheatFloat(fieldText);
            // The fallback is written as a float so that the variant still holds the parameter's
            // own type.
            return f ? CheatReading{*f, true} : CheatReading{-1.0f, false};
        }
        default: {
            std::optional<int> i = ParseCheatInt(fieldText);
            return i ? CheatReading{*i, true} : CheatReading{-1, false};
        }
    }
}

}  // namespace InHouseSDK
