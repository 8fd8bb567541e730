#include "platform/input/WebInput.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cctype>

#include "platform/render/WebGlRenderer.h"

// clang-format off
// The back gesture leaves our history entry: it is counted and a new entry put back.
EM_JS(void, trWatchBack, (), {
    if (Module.trBackWatched) return;
    Module.trBackWatched = true;
    Module.trBackPresses = 0;
    history.pushState({ tapRace: true }, "");
    window.addEventListener("popstate", () => {
        Module.trBackPresses++;
        history.pushState({ tapRace: true }, "");
    });
});

// A hidden text box takes what the keyboard types (a phone raises its on-screen keyboard for it);
// what arrives is collected for the next poll, and the box is emptied again.
EM_JS(void, trTextBoxSetUp, (), {
    if (Module.trTextBox) return;
    const box = document.createElement("input");
    box.type = "text";
    box.autocomplete = "off";
    box.setAttribute("autocapitalize", "off");
    box.setAttribute("autocorrect", "off");
    box.setAttribute("aria-hidden", "true");
    box.style.cssText = "position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;padding:0;" +
                        "font-size:16px;pointer-events:none;";
    document.body.appendChild(box);
    Module.trTextBox = box;
    Module.trTyped = "";
    Module.trErased = 0;
    box.addEventListener("input", (e) => {
        if (e.inputType && e.inputType.startsWith("delete")) Module.trErased++;
        else if (e.data) Module.trTyped += e.data;
        else if (box.value) Module.trTyped += box.value;
        box.value = "";
    });
});

EM_JS(void, trTextBoxFocus, (int on), {
    const box = Module.trTextBox;
    if (!box) return;
    if (on) box.focus({ preventScroll: true }); else box.blur();
});

// The typed text since the last call; the count of erasures is written to `erased`.
EM_JS(const char*, trTakeTyped, (int* erased), {
    HEAP32[erased >> 2] = Module.trErased || 0;
    Module.trErased = 0;
    const text = Module.trTyped || "";
    Module.trTyped = "";
    const size = lengthBytesUTF8(text) + 1;
    if (Module.trTypedBuffer) _free(Module.trTypedBuffer);
    Module.trTypedBuffer = _malloc(size);
    stringToUTF8(text, Module.trTypedBuffer, size);
    return Module.trTypedBuffer;
});

EM_JS(int, trTakeBackPresses, (), {
    const n = Module.trBackPresses || 0;
    Module.trBackPresses = 0;
    return n;
});
// clang-format on

namespace tr {
namespace {

enum Phase { kDown = 0, kMove = 1, kUp = 2, kCancel = 3 };

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* self = static_cast<WebInput*>(user);
    int phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? kDown
                : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? kMove
                : type == EMSCRIPTEN_EVENT_TOUCHEND  ? kUp
                                                     : kCancel;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged) self->touch(phase, t.identifier, double(t.targetX), double(t.targetY));
    }
    return EM_TRUE;  // no emulated mouse events, no scrolling or zooming
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    int phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? kDown : type == EMSCRIPTEN_EVENT_MOUSEUP ? kUp : kMove;
    static_cast<WebInput*>(user)->mouse(phase, double(e->targetX), double(e->targetY));
    return EM_TRUE;
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* e, void* user) {
    // The page's wheel goes down the screen for positive deltas, ours away from the user.
    double perNotch = e->deltaMode == DOM_DELTA_LINE ? 3.0 : e->deltaMode == DOM_DELTA_PAGE ? 1.0 : 100.0;
    static_cast<WebInput*>(user)->wheel(double(e->mouse.targetX), double(e->mouse.targetY),
                                        -e->deltaX / perNotch, -e->deltaY / perNotch);
    return EM_TRUE;  // the page itself does not scroll
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    std::string name = WebInput::keyName(e->key);
    if (name.empty()) return EM_FALSE;
    static_cast<WebInput*>(user)->key(type == EMSCRIPTEN_EVENT_KEYDOWN, name, e->repeat);
    // Letters still reach a focused text field; the page keeps its own keys (reload, zoom).
    return name == "space" || name == "backspace" || name == "tab" || name == "escape";
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<WebInput*>(user)->visibility(e->hidden);
    return EM_FALSE;
}

}  // namespace

WebInput::WebInput(Input& input, WebGlRenderer& renderer, std::string canvas)
    : input_(input), renderer_(renderer), canvas_(std::move(canvas)), scale_(renderer.pixelRatio()) {
    const char* c = canvas_.c_str();
    emscripten_set_touchstart_callback(c, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(c, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(c, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(c, this, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(c, this, EM_TRUE, onMouse);
    // Moves and ups anywhere on the page, so a drag that leaves the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onMouse);
    emscripten_set_wheel_callback(c, this, EM_TRUE, onWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
    trWatchBack();
    trTextBoxSetUp();
}

WebInput::~WebInput() {
    const char* c = canvas_.c_str();
    emscripten_set_touchstart_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_wheel_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
}

WindowEvents WebInput::poll() {
    for (int n = trTakeBackPresses(); n > 0; --n)
        input_.pressKey("back");
    if (focusedInTouch_) {
        focusedInTouch_ = false;  // the field hears of the touch in this frame; the next poll follows it
    } else if (input_.textEntry() != textBoxFocused_) {
        textBoxFocused_ = input_.textEntry();
        trTextBoxFocus(textBoxFocused_);
    }
    int erased = 0;
    std::string typed = trTakeTyped(&erased);
    // A phone's keyboard erases through the text box rather than with a key event.
    for (; erased > 0; --erased)
        input_.pressKey("backspace");
    if (!typed.empty()) input_.typeText(typed);
    WindowEvents events;
    if (renderer_.fitCanvas()) {
        events.resized = true;
        events.width = renderer_.size().w;
        events.height = renderer_.size().h;
    }
    scale_ = renderer_.pixelRatio();
    events.minimised = hidden_;
    hidden_.reset();
    return events;
}

int WebInput::fingerPointer(long identifier, bool create) {
    if (auto it = fingers_.find(identifier); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // Ids stay below the ones scripted taps use, and are never reused while the page lives.
    int id = nextFinger_++;
    if (nextFinger_ >= Input::kTapPointerBase) nextFinger_ = 1;
    fingers_.emplace(identifier, id);
    return id;
}

void WebInput::touch(int phase, long identifier, double x, double y) {
    Vec2 at{float(x) * scale_, float(y) * scale_};
    int id = fingerPointer(identifier, phase == kDown);
    if (id < 0) return;
    switch (phase) {
        case kDown: input_.pointerDown(id, at); break;
        case kMove: input_.pointerMove(id, at); break;
        case kUp:
            // Inside the touch's own event, or a phone's browser keeps its keyboard down.
            if (!textBoxFocused_ && input_.overTextField(at)) {
                trTextBoxFocus(1);
                textBoxFocused_ = focusedInTouch_ = true;
            }
            input_.pointerUp(id, at);
            fingers_.erase(identifier);
            break;
        default:
            input_.pointerCancel(id);
            fingers_.erase(identifier);
            break;
    }
}

void WebInput::mouse(int phase, double x, double y) {
    Vec2 at{float(x) * scale_, float(y) * scale_};
    if (phase == kDown) {
        mouseDown_ = true;
        input_.pointerDown(Input::kMousePointer, at);
    } else if (!mouseDown_) {
        return;  // hovering is not a pointer
    } else if (phase == kMove) {
        input_.pointerMove(Input::kMousePointer, at);
    } else {
        mouseDown_ = false;
        input_.pointerUp(Input::kMousePointer, at);
    }
}

void WebInput::wheel(double x, double y, double notchesX, double notchesY) {
    input_.wheel({float(x) * scale_, float(y) * scale_}, {float(notchesX), float(notchesY)});
}

void WebInput::key(bool down, const std::string& name, bool repeat) {
    if (down)
        input_.keyDown(name, repeat);
    else
        input_.keyUp(name);
}

std::string WebInput::keyName(const std::string& pageKey) {
    static const std::unordered_map<std::string, std::string> named = {
        {"Enter", "return"},   {" ", "space"},     {"Escape", "escape"},   {"Backspace", "backspace"},
        {"Tab", "tab"},        {"Delete", "delete"}, {"ArrowLeft", "left"}, {"ArrowRight", "right"},
        {"ArrowUp", "up"},     {"ArrowDown", "down"}, {"Home", "home"},     {"End", "end"},
        {"BrowserBack", "back"}, {"GoBack", "back"}};
    if (auto it = named.find(pageKey); it != named.end()) return it->second;
    if (pageKey.size() == 1 && std::isalnum(static_cast<unsigned char>(pageKey[0])))
        return std::string(1, char(std::tolower(static_cast<unsigned char>(pageKey[0]))));
    return {};
}

}  // namespace tr
