/*
 * Converts each argument to text by its static type, then hands the pattern and the texts to
 * FormatCompositeTexts. Only the conversion is a template; the parsing is ordinary code shared by
 * all argument types.
 */
#pragma once
// Numbered placeholders for log messages: "{0} of {1}" takes the text of argument 0 and 1;
// "{{" and "}}" stand for single braces. A placeholder that names no argument stays as written.

#include <charconv>
#include <concepts>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/NumberText.h"

namespace InHouseSDK {

std::string FormatCompositeTexts(std::string_view pattern, std::span<const std::string> args);

// The order of the branches matters: bool, char and floating-point types are arithmetic too, so
// they must be caught before the to_chars branch, where 'A' would come out as 65. A C string must
// not be null, since string_view measures its length.
template <class V>
std::string FormatArgument(const V& value) {
    if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::same_as<V, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::same_as<V, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_enum_v<V>) {
        // Enumerations print their number, not their name: an enumerator with value 3 gives "3".
        return std::to_string(std::underlying_type_t<V>(value));
    } else if constexpr (std::is_floating_point_v<V>) {
        return tr::shortestText(double(value));
    } else if constexpr (std::is_arithmetic_v<V>) {
        char buffer[64];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
        return error == std::errc{} ? std::string(buffer, end) : std::string("?");
    } else {
        // A type that reaches this branch needs a stream insertion operator, or the template does
        // not compile.
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

template <class... Args>
std::string FormatComposite(std::string_view pattern, const Args&... args) {
    // Converts every argument, even one the pattern never names. The span only borrows this array,
    // which lives until the call has returned.
    const std::string texts[] = {FormatArgument(args)...};
    return FormatCompositeTexts(pattern, std::span<const std::string>(texts));
}

}  // namespace InHouseSDK
