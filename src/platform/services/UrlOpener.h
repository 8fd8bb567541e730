#pragma once
// Opens a link outside the game (browser, mail program, store). Only a few schemes are let through,
// so a link read from outside data cannot start an arbitrary handler on the machine.

#include <string>
#include <string_view>

namespace tr {

class UrlOpener {
  public:
    // The store app's scheme ("market://details?id=..."), alongside http, https and mailto.
    static constexpr const char* kStoreScheme = "market";

    virtual ~UrlOpener() = default;

    // Hands the link on; false (logged) when it is refused or cannot be handed on.
    virtual bool open(const std::string& url) = 0;

    // The lower-cased scheme of `url` when it is one of the allowed ones and the link has no
    // control characters or spaces; empty otherwise.
    static std::string allowedScheme(std::string_view url);
};

}  // namespace tr
