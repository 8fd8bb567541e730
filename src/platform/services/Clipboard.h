#pragma once
// The system clipboard's text, behind one interface: SDL's in a window, a memory one headless.

#include <string>

namespace tr {

class Clipboard {
  public:
    virtual ~Clipboard() = default;

    // False (logged) when the system refuses the text.
    virtual bool setText(const std::string& text) = 0;
    // Empty when there is none or it cannot be read.
    virtual std::string text() const = 0;
};

}  // namespace tr
