/*
 * Drains the SDL event queue and turns it into Input events and a summary of window changes. poll
 * takes the window's scale at the start, passes events to a handler by kind and returns the
 * summary; pointer, key and text events wait in input_ for its next beginFrame. Mouse positions
 * arrive in window units and finger positions as fractions of the window, and both leave as
 * pixels. fingers_ and mouseDown_ remember what is down between polls, and losing focus clears
 * them.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <cctype>
#include <string>

namespace tr {
namespace {

// Both Enter keys become return. Keys not listed take SDL's name in lower case, so F1 gives f1; a
// key SDL has no name for gives an empty string, which keyEvent drops.
std::string keyName(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_AC_BACK:
            return "back";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "return";
        case SDLK_SPACE:
            return "space";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_TAB:
            return "tab";
        case SDLK_DELETE:
            return "delete";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        default:
            break;
    }
    if ((sym >= 'a' && sym <= 'z') || (sym >= '0' && sym <= '9')) return std::string(1, char(sym));
    std::string name = SDL_GetKeyName(sym);
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

SdlInput::Scale SdlInput::scale() const {
    Scale s;
    // An id of 0 means no fixed window: the one under the mouse is taken, then the one with the
    // keyboard. With no window at all the default Scale is returned.
    SDL_Window* window = windowId_ ? SDL_GetWindowFromID(windowId_) : SDL_GetMouseFocus();
    if (!window) window = SDL_GetKeyboardFocus();
    if (!window) return s;
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    if (!renderer || SDL_GetRendererOutputSize(renderer, &pw, &ph) != 0) {
        pw = ww;
        ph = wh;
    }
    // A window of 800 by 600 drawn at 1600 by 1200 gives {2, 2, 1600, 1200}: a mouse at (100, 50)
    // maps to (200, 100), and a finger at 0.5 across to x = 800.
    if (ww > 0 && wh > 0) s = {float(pw) / float(ww), float(ph) / float(wh), float(pw), float(ph)};
    return s;
}

int SdlInput::fingerPointer(std::int64_t finger, bool create) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    // Only a finger going down may create an entry, so a move or up of a finger forgotten at focus
    // loss gives -1 and is ignored.
    if (!create) return -1;
    // The smallest id not in use: fingers are 1, 2, 3... and the mouse is 0.
    auto taken = [&](int candidate) {
        for (auto& entry : fingers_)
            if (entry.second == candidate) return true;
        return false;
    };
    // With 1 and 2 down, lifting 1 frees it and the next finger gets 1 again.
    int id = 1;
    while (taken(id))
        ++id;
    fingers_[finger] = id;
    return id;
}

WindowEvents SdlInput::poll() {
    WindowEvents out;
    Scale s = scale();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                out.quitRequested = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                out.minimised = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                out.minimised = false;
                break;
            case SDL_WINDOWEVENT:
                windowEvent(e, s, out);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONUP:
                mouseEvent(e, s);
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // A flipped wheel reports its signs reversed; this turns them back, so a y of 1
                // becomes -1.
                float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                input_.wheel({float(mx) * s.x, float(my) * s.y},
                             {float(e.wheel.x) * flip, float(e.wheel.y) * flip});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                fingerEvent(e, s);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            case SDL_TEXTINPUT:
                keyEvent(e);
                break;
            default:
                break;
        }
    }
    return out;
}

void SdlInput::windowEvent(const SDL_Event& e, Scale& s, WindowEvents& out) {
    if (windowId_ && e.window.windowID != windowId_) return;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // s belongs to poll, so events later in the same drain use the new size. data1 and
            // data2 serve only when no pixel size is known.
            s = scale();
            out.resized = true;
            out.width = int(s.w > 0 ? s.w : float(e.window.data1));
            out.height = int(s.h > 0 ? s.h : float(e.window.data2));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            out.minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            out.minimised = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.focused = false;
            // Nothing stays pressed while we cannot hear its release.
            input_.reset();
            fingers_.clear();
            mouseDown_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.focused = true;
            break;
        default:
            break;
    }
}

void SdlInput::mouseEvent(const SDL_Event& e, const Scale& s) {
    if (e.type == SDL_MOUSEMOTION) {
        // Motion without a held button is hover, and there is no pointer down to move.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
        input_.pointerMove(Input::kMousePointer, {float(e.motion.x) * s.x, float(e.motion.y) * s.y});
        return;
    }
    // Touches arrive as fingers too; only the left button is a pointer.
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
    Vec2 at{float(e.button.x) * s.x, float(e.button.y) * s.y};
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        mouseDown_ = true;
        input_.pointerDown(Input::kMousePointer, at);
    } else if (mouseDown_) {
        // An up whose down was not seen, or was dropped at focus loss, does not get here.
        mouseDown_ = false;
        input_.pointerUp(Input::kMousePointer, at);
    }
}

void SdlInput::fingerEvent(const SDL_Event& e, const Scale& s) {
    if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // a copy of a mouse event
    int id = fingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
    if (id < 0) return;
    Vec2 at{e.tfinger.x * s.w, e.tfinger.y * s.h};
    if (e.type == SDL_FINGERDOWN) {
        input_.pointerDown(id, at);
    } else if (e.type == SDL_FINGERMOTION) {
        input_.pointerMove(id, at);
    } else {
        input_.pointerUp(id, at);
        // Erased once the up is queued; from here the id is free for another finger.
        fingers_.erase(e.tfinger.fingerId);
    }
}

void SdlInput::keyEvent(const SDL_Event& e) {
    if (e.type == SDL_TEXTINPUT) {
        // Typed characters come from this event and not from key names, so the keyboard layout and
        // input methods have already been applied.
        input_.typeText(e.text.text);
        return;
    }
    std::string name = keyName(e.key.keysym.sym);
    if (name.empty()) return;
    if (e.type == SDL_KEYDOWN)
        input_.keyDown(name, e.key.repeat != 0);
    else
        input_.keyUp(name);
}

}  // namespace tr
