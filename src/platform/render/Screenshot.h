#pragma once
// Writing a frame's pixels as a PNG file (screenshots of the window, of headless runs, of tests,
// pictures to share), through whichever image encoder the caller was given.

#include <cstdint>
#include <string>
#include <vector>

namespace tr {

class ImageEncoder;
class Renderer;

// The encoder's PNG written to a temporary file beside PATH and renamed into place, creating the
// parent folder if needed. A failure (no frame, a failed encoding, a folder that cannot be made, a
// full disk) is logged and returns false, and leaves no file behind.
bool savePng(const ImageEncoder& encoder, const std::string& path, int w, int h,
             const std::vector<std::uint8_t>& rgba);

// The renderer's current frame (readPixels()) saved as above.
bool saveScreenshot(Renderer& renderer, const ImageEncoder& encoder, const std::string& path);

}  // namespace tr
