#pragma once
// The browser's clipboard. Writing goes through the asynchronous clipboard of the page (or the
// older copy command where that is missing); a page cannot read the clipboard synchronously, so
// text() gives what this page last put there.

#include <string>

#include "platform/services/Clipboard.h"

namespace tr {

class WebClipboard final : public Clipboard {
  public:
    // False (logged) when the browser offers no way to copy.
    bool setText(const std::string& text) override;
    std::string text() const override { return text_; }

  private:
    std::string text_;
};

}  // namespace tr
