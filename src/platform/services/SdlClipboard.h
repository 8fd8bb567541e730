#pragma once
// The window system's clipboard, reached through SDL (its video subsystem must be running).

#include <string>

#include "platform/services/Clipboard.h"

namespace tr {

class SdlClipboard final : public Clipboard {
  public:
    bool setText(const std::string& text) override;
    std::string text() const override;
};

}  // namespace tr
