#pragma once
// Turns pointer input into control events: hit-tests the canvases from the top down, finds the node
// that handles the touch, and follows each pointer (its own pressed node and drag) until it lifts.

#include <functional>
#include <map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerEvent.h"

namespace tr {

class Component;
class Engine;
class GameObject;
class Input;
class PointerHandler;
struct WheelInput;

class EventSystem {
  public:
    static constexpr float kDefaultDragThreshold = 10;  // pixels

    explicit EventSystem(Engine& engine) : engine_(engine) {}

    // Off: pressed pointers are cancelled at once and new touches are ignored until it is on again.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

    // Presses that begin during the next `seconds` of real time are swallowed everywhere (the
    // screen under a view that just closed); pointers already down are left alone.
    void holdPresses(double seconds);
    bool pressesHeld() const;

    // Delivers this frame's pointer events.
    void process(const Input& input);

    // Screen pixels (y down) and the UI's world space (pixels, y up).
    Vec2 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec2 world) const;
    // The centre of a node's rectangle, and the box around its (maybe rotated) rectangle: x, y of
    // the top left corner, width and height, all in screen pixels.
    Vec2 screenCentre(const GameObject& node) const;
    Rect screenBounds(const GameObject& node) const;

    // The node of the topmost touchable graphic at `world`, and the node that would handle a touch
    // there (the nearest one at or above it with a pointer handler).
    GameObject* raycast(Vec2 world) const;
    GameObject* handlerNodeAt(Vec2 world) const { return handlerNodeFor(raycast(world)); }
    static GameObject* handlerNodeFor(GameObject* hit);

    GameObject* pressedObject(int pointerId) const;
    int pressedPointerCount() const { return int(pointers_.size()); }
    float dragThreshold() const { return dragThreshold_; }
    void setDragThreshold(float pixels) { dragThreshold_ = pixels > 0 ? pixels : 0; }

    // Keyboard focus (a field being edited). `onLost` runs when a touch lands elsewhere, when focus
    // moves to another owner, or on clearFocus.
    void setFocus(Component& owner, std::function<void()> onLost);
    void clearFocus();
    Component* focus() const { return focus_.get(); }

  private:
    struct Pointer {
        Handle<GameObject> pressed;
        std::vector<Handle<Component>> handlers;
        Vec2 pressPosition, lastPosition;
        bool dragging = false;
        bool handedOver = false;  // a scroll container took the drag: the press clicks nothing
    };
    using Deliver = void (PointerHandler::*)(const PointerEvent&);

    void down(int id, Vec2 world);
    void move(int id, Vec2 world);
    void release(int id, Vec2 world, bool cancelled);
    // Gives a beginning drag to the scroll container above the pressed node, cancelling the press;
    // false when the drag stays where it is (or dispatch went away meanwhile).
    bool handOverDrag(int id, Vec2 world);
    void wheel(const WheelInput& in);
    void cancelAll();
    PointerEvent event(int id, const Pointer& p, Vec2 world, bool cancelled) const;
    void deliver(const std::vector<Handle<Component>>& handlers, Deliver method, const PointerEvent& e,
                 bool requireLive);

    Engine& engine_;
    bool enabled_ = true;
    double pressesHeldUntil_ = 0;
    float dragThreshold_ = kDefaultDragThreshold;
    std::map<int, Pointer> pointers_;
    Handle<Component> focus_;
    std::function<void()> onFocusLost_;
};

}  // namespace tr
