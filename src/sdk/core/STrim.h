#pragma once
// White space trimmed at both ends, as the framework reads texts from designers and configuration;
// and per line, for the dialogs' centred messages.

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

// Every line of `text` without the blanks around it, the line breaks kept: a stray space before or
// after a break pushes a centred line off the centre.
inline std::string STrimLines(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\f\v";
    std::string out;
    for (size_t start = 0;;) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        size_t first = line.find_first_not_of(blanks);
        if (first != std::string_view::npos)
            out += line.substr(first, line.find_last_not_of(blanks) - first + 1);
        if (end == std::string_view::npos) return out;
        out += '\n';
        start = end + 1;
    }
}

}  // namespace InHouseSDK
