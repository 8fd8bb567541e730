#pragma once
// White space trimmed at both ends, as the framework reads texts from designers and configuration.

#include <string>
#include <string_view>

namespace InHouseSDK {

inline std::string STrim(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\r\f\v";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace InHouseSDK
