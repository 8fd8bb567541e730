#include "platform/render/Screenshot.h"

#include <optional>

#include "platform/engine/Log.h"
#include "platform/files/Paths.h"
#include "platform/render/ImageEncoder.h"
#include "platform/render/Renderer.h"

namespace tr {

bool savePng(const ImageEncoder& encoder, const std::string& path, int w, int h,
             const std::vector<std::uint8_t>& rgba) {
    if (!isWholeFrame(w, h, rgba)) {
        Log::error("screenshot '" + path + "': no frame to save");
        return false;
    }
    std::string error;
    std::optional<std::string> png = encoder.encodePng(w, h, rgba, error);
    if (!png) {
        Log::error("screenshot '" + path + "': cannot encode the frame: " + error);
        return false;
    }
    // Written beside the target and renamed: a reader never sees half a picture, and a full disk or
    // an unwritable folder is an error rather than a truncated file.
    return writeFileAtomic(path, *png, FileAccess::Plain);
}

bool saveScreenshot(Renderer& renderer, const ImageEncoder& encoder, const std::string& path) {
    Size s = renderer.size();
    return savePng(encoder, path, s.w, s.h, renderer.readPixels());
}

}  // namespace tr
