/*
 * Pushes hand-made SDL events into SDL's queue, lets SdlInput::poll turn them into calls on an
 * Input, and checks what the Input then delivers. Window and quit events come back from poll
 * itself as a WindowEvents. Pointer and key events need two steps before they can be read: poll
 * moves them into the Input, and beginFrame makes them visible.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"

namespace tr {
namespace {

// SDL's own queue, without a window: what the poll makes of each kind of event.
class SdlInputTest : public ::testing::Test {
  protected:
    // Each test starts and quits SDL, so no event left in the queue by one test reaches the next.
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }

    // SDL_PushEvent copies the event, so a local one will do. It returns 1 when the event was
    // queued, 0 when it was filtered out and a negative number on failure.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // Motion and button events are different members of the SDL_Event union, so the member
        // filled in has to match the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
    static void finger(Uint32 type, SDL_FingerID id, SDL_TouchID touch = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = id;
        push(e);
    }
    static void key(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        push(e);
    }
    static void window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        push(e);
    }

    // Every pointer event the next frames deliver, as "phase id".
    std::vector<std::string> pointers() {
        std::vector<std::string> out;
        for (int frame = 0; frame < 6; ++frame) {
            input.beginFrame();
            for (const PointerInput& p : input.pointerEvents()) {
                // The phase's integer value is the index here, so this order must match that of
                // PointerPhase.
                const char* phase[] = {"down", "move", "up", "cancel"};
                out.push_back(std::string(phase[int(p.phase)]) + " " + std::to_string(p.id));
            }
        }
        return out;
    }

    Input input;
    // Built from input, so it must be declared after it.
    SdlInput sdl{input};
};

TEST_F(SdlInputTest, TheLeftButtonIsPointerZeroAndOnlyWhileItIsDown) {
    mouse(SDL_MOUSEMOTION, 0, 5, 5);  // no button held: nothing
    mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5);
    mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    mouse(SDL_MOUSEMOTION, 0, 12, 22);
    mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID);  // a touch's copy
    mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 12, 22);
    mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 12, 22);  // not down any more
    WindowEvents events = sdl.poll();
    EXPECT_FALSE(events.quitRequested);
    // Seven events go in and three come out: the first motion, the right button, the touch's copy
    // and the second release leave no trace.
    EXPECT_EQ(pointers(), (std::vector<std::string>{"down 0", "move 0", "up 0"}));
}

TEST_F(SdlInputTest, EachFingerIsAPointerOfItsOwnAndItsIdIsFreedWhenItLifts) {
    finger(SDL_FINGERDOWN, 40);
    finger(SDL_FINGERDOWN, 41);
    finger(SDL_FINGERMOTION, 40);
    finger(SDL_FINGERUP, 40);
    finger(SDL_FINGERMOTION, 99);                   // never went down
    finger(SDL_FINGERDOWN, 50, SDL_MOUSE_TOUCHID);  // a mouse's copy
    finger(SDL_FINGERDOWN, 42);                     // takes the freed id 1
    sdl.poll();
    // Finger 40 gets id 1 and finger 41 id 2, since 0 is the mouse's. When 40 lifts, 1 is the
    // lowest free id, so 42 goes down as 1 while 41 still holds 2.
    EXPECT_EQ(pointers(), (std::vector<std::string>{"down 1", "down 2", "move 1", "up 1", "down 1"}));
}

TEST_F(SdlInputTest, KeysAndTextGoToTheInputAndFocusLossReleasesEverything) {
    key(SDL_KEYDOWN, SDLK_a);
    key(SDL_KEYDOWN, SDLK_F13);  // not a key the game knows
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL's text field is a fixed array inside the event, so the text has to fit there with its
    // terminator.
    std::strcpy(text.text.text, "hi");
    push(text);
    sdl.poll();
    input.beginFrame();
    EXPECT_TRUE(input.keyPressed("a"));
    EXPECT_EQ(input.typedText(), "hi");

    mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 3);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 3, 3);  // heard after the loss: no pointer is down
    WindowEvents events = sdl.poll();
    EXPECT_EQ(events.focused, false);
    // The press and the focus loss are in the same poll, before a frame has seen the Down. The
    // pair cancels out, and frames get neither a Down nor a Cancel.
    EXPECT_TRUE(pointers().empty());
    EXPECT_TRUE(input.heldPointers().empty());

    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    window(SDL_WINDOWEVENT_MINIMIZED);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // One poll gathers all three queued events into a single WindowEvents.
    events = sdl.poll();
    EXPECT_EQ(events.focused, true);
    EXPECT_EQ(events.minimised, true);
    EXPECT_TRUE(events.quitRequested);
}

}  // namespace
}  // namespace tr
