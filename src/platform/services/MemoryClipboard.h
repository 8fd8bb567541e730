#pragma once
// A clipboard that lives in the process: for headless runs and tests.

#include <string>

#include "platform/services/Clipboard.h"

namespace tr {

class MemoryClipboard final : public Clipboard {
  public:
    bool setText(const std::string& text) override {
        text_ = text;
        return true;
    }
    std::string text() const override { return text_; }

  private:
    std::string text_;
};

}  // namespace tr
