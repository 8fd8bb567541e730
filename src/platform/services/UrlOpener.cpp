/*
 * Decides whether a link's scheme is on a short fixed list, and returns that scheme in lower case,
 * or an empty string as the refusal.
 */
#include "platform/services/UrlOpener.h"

#include <array>

namespace tr {

std::string UrlOpener::allowedScheme(std::string_view url) {
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (char c : url.substr(0, colon)) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        // A digit, plus, minus or dot is accepted only after a letter, so "1http:" fails at its
        // first character, while "HTTP:" comes out as "http".
        if (!letter && !(other && !scheme.empty())) return {};
        scheme += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    // A link is one argument of one line: no white space, no control bytes.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return {};
    static const std::array<std::string_view, 4> allowed = {"http", "https", "mailto", kStoreScheme};
    for (std::string_view a : allowed)
        if (scheme == a) return scheme;
    return {};
}

}  // namespace tr
