/*
 * Registers the font files of the given folders as page faces, named by index and kept by path. A
 * counter rises per file and falls once it loads or fails; fontsSettled() reports when it is back
 * at zero. Call startLoadingFonts() first, since zero also holds before anything started.
 */
#include "platform/render/WebFonts.h"

#include <emscripten/emscripten.h>

#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"

// clang-format off
EM_JS(void, trLoadFont, (const char* path), {
    const file = UTF8ToString(path);
    Module.trFaces = Module.trFaces || {};
    Module.trFontsPending = (Module.trFontsPending || 0) + 1;
    const index = Object.keys(Module.trFaces).length;
    let face;
    try {
        face = new FontFace("tr-font-" + index, FS.readFile(file));
    } catch (e) {
        console.error("font " + file + " cannot be read: " + e);
        // The count was already raised, so leaving without lowering it would keep fontsSettled()
        // false forever.
        Module.trFontsPending--;
        return;
    }
    face.trIndex = index;
    Module.trFaces[file] = face;
    face.load().then(() => document.fonts.add(face),
                     (e) => console.error("font " + file + " cannot be loaded: " + e))
        .finally(() => Module.trFontsPending--);
});

EM_JS(int, trFontsPending, (), {
    return Module.trFontsPending || 0;
});
// clang-format on

namespace tr {

void startLoadingFonts(const std::vector<std::string>& dirs) {
    for (const std::string& dir : dirs) {
        // A folder that cannot be opened yields an empty loop.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            std::string ext = entry.path().extension().string();
            if (entry.is_regular_file(ec) && (ext == ".ttf" || ext == ".otf"))
                trLoadFont(entry.path().string().c_str());
        }
    }
}

bool fontsSettled() {
    return trFontsPending() == 0;
}

}  // namespace tr
