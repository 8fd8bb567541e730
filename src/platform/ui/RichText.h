#pragma once
// The tags a label understands: <color=#RRGGBB[AA]>, <b>, <size=N> or <size=N%>, each closed by its
// </tag>, nested freely. Parsing turns a label's string into runs of one style each.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace tr {

struct TextRun {
    std::string text;
    std::optional<Color> color;  // none: the label's own colour
    float size = 0;              // canvas units
    bool bold = false;
    bool operator==(const TextRun&) const = default;
};

// Unknown or malformed tags stay in the text as they are; a closing tag with nothing open to close
// is dropped. Neighbouring runs of the same style are merged, and empty runs left out.
std::vector<TextRun> parseRichText(std::string_view source, float baseSize, bool baseBold);

}  // namespace tr
