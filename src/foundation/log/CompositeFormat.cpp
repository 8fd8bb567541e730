/*
 * Expands the pattern in one pass from left to right. Inserted texts are not scanned again, so
 * braces inside an argument come out unchanged.
 */
#include "foundation/log/CompositeFormat.h"

#include <cctype>

namespace InHouseSDK {

std::string FormatCompositeTexts(std::string_view pattern, std::span<const std::string> args) {
    std::string out;
    out.reserve(pattern.size());
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        // Tested before placeholders, so "{{0}}" gives "{0}" and not an argument.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            size_t close = pattern.find('}', i + 1);
            std::string_view digits =
                close == std::string_view::npos ? std::string_view{} : pattern.substr(i + 1, close - i - 1);
            size_t index = 0;
            // At most five digits keep an accepted index far from overflow. For longer or
            // non-digit text the loop still computes `index`, but the result is ignored.
            bool numeric = !digits.empty() && digits.size() < 6;
            for (char d : digits) {
                if (!std::isdigit(static_cast<unsigned char>(d))) numeric = false;
                index = index * 10 + size_t(d - '0');
            }
            if (numeric && index < args.size()) {
                out += args[index];
                i = close + 1;
                continue;
            }
        }
        // A brace that starts no valid placeholder lands here as plain text, and the scan resumes
        // right behind it.
        out += c;
        ++i;
    }
    return out;
}

}  // namespace InHouseSDK
