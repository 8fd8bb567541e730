/*
 * Passes text to and from SDL's clipboard; a failed write is logged and reported as false, while a
 * failed read just gives an empty string.
 */
#include "platform/services/SdlClipboard.h"

#include <SDL.h>

#include "platform/engine/Log.h"

namespace tr {

bool SdlClipboard::setText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::error(std::string("clipboard: cannot set the text: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string SdlClipboard::text() const {
    char* raw = SDL_GetClipboardText();
    if (!raw) return {};
    // SDL hands over an allocated buffer, so it is copied before being freed.
    std::string out = raw;
    SDL_free(raw);
    return out;
}

}  // namespace tr
