#pragma once
// Opens allowed links in a new browser tab (or the phone's handler for mail and store links).

#include <string>

#include "platform/services/UrlOpener.h"

namespace tr {

class WebUrlOpener final : public UrlOpener {
  public:
    // False (logged) for a refused link or when the browser blocks the new tab.
    bool open(const std::string& url) override;
};

}  // namespace tr
