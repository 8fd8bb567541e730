#pragma once
// ASCII letters in lower case, as the framework compares the kinds and names designers type.

#include <algorithm>
#include <cctype>
#include <string>

namespace InHouseSDK {

inline std::string SLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

}  // namespace InHouseSDK
