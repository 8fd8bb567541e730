#pragma once
// The shipped font files put into the page through the FontFace API before anything draws text:
// the browser parses them asynchronously, so the program waits for them at start.

#include <string>
#include <vector>

namespace tr {

// Starts loading every .ttf/.otf file in `dirs` (the font cache's search folders).
void startLoadingFonts(const std::vector<std::string>& dirs);
// Every started font is loaded or has failed (a failure is logged and its text is not drawn).
bool fontsSettled();

}  // namespace tr
