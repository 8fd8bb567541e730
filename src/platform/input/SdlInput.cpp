#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <cctype>
#include <string>

namespace tr {
namespace {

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
    if (ww > 0 && wh > 0) s = {float(pw) / float(ww), float(ph) / float(wh), float(pw), float(ph)};
    return s;
}

int SdlInput::fingerPointer(std::int64_t finger, bool create) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The smallest id not in use: fingers are 1, 2, 3... and the mouse is 0.
    auto taken = [&](int candidate) {
        for (auto& entry : fingers_)
            if (entry.second == candidate) return true;
        return false;
    };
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
                if (windowId_ && e.window.windowID != windowId_) break;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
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
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                mouseDown_ = true;
                input_.pointerDown(Input::kMousePointer, {float(e.button.x) * s.x, float(e.button.y) * s.y});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                input_.pointerMove(Input::kMousePointer, {float(e.motion.x) * s.x, float(e.motion.y) * s.y});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                    break;
                mouseDown_ = false;
                input_.pointerUp(Input::kMousePointer, {float(e.button.x) * s.x, float(e.button.y) * s.y});
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                input_.wheel({float(mx) * s.x, float(my) * s.y},
                             {float(e.wheel.x) * flip, float(e.wheel.y) * flip});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // a copy of a mouse event
                int id = fingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id < 0) break;
                Vec2 at{e.tfinger.x * s.w, e.tfinger.y * s.h};
                if (e.type == SDL_FINGERDOWN)
                    input_.pointerDown(id, at);
                else if (e.type == SDL_FINGERMOTION)
                    input_.pointerMove(id, at);
                else {
                    input_.pointerUp(id, at);
                    fingers_.erase(e.tfinger.fingerId);
                }
                break;
            }
            case SDL_KEYDOWN:
                if (std::string name = keyName(e.key.keysym.sym); !name.empty())
                    input_.keyDown(name, e.key.repeat != 0);
                break;
            case SDL_KEYUP:
                if (std::string name = keyName(e.key.keysym.sym); !name.empty()) input_.keyUp(name);
                break;
            case SDL_TEXTINPUT:
                input_.typeText(e.text.text);
                break;
            default:
                break;
        }
    }
    return out;
}

}  // namespace tr
