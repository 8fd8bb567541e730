/*
 * Routes each frame's input to pointer handlers. process() converts positions to world space and
 * hands each pointer event to down, move or release, which keep one Pointer record per id in
 * pointers_ from press to lift. The press picks a node and stores its handlers; later events go to
 * that stored list, not to whatever lies under the pointer, unless a scroll container takes the
 * drag over. Handlers run inside these calls and may switch dispatch off, so records are stored,
 * updated or erased before delivery.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/PressGate.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace tr {
namespace {

// Draw order is parent before children, earlier siblings first; hits walk it backwards.
GameObject* hitNode(GameObject& node, Vec2 world) {
    // An inactive or dying node hides its whole subtree, since its children are not visited.
    if (!node.activeSelf() || node.destroying()) return nullptr;
    for (auto& c : node.components())
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled() && !g->blocksRaycasts())
            return nullptr;
    // What a mask hides cannot be touched either.
    if (RectMask::clips(node) && !node.rect().worldBounds().contains(world)) return nullptr;
    for (int i = node.childCount() - 1; i >= 0; --i)
        if (GameObject* hit = hitNode(*node.child(i), world)) return hit;
    // The node comes after its children because it is drawn beneath them.
    for (auto& c : node.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get());
            g && g->isActiveAndEnabled() && g->raycastTarget() && g->hitTest(world))
            return &node;
    return nullptr;
}

// Whether one of the node's live pointer handlers passes `test` (without one: is there any).
bool anyHandler(const GameObject& node, bool (PointerHandler::*test)() const = nullptr) {
    for (auto& c : node.components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get());
            h && c->isActiveAndEnabled() && (!test || (h->*test)()))
            return true;
    return false;
}

// The nearest node at or above `node` whose handlers scroll what is inside it.
GameObject* scrollContainerFrom(GameObject* node) {
    for (GameObject* o = node; o; o = o->parent())
        if (anyHandler(*o, &PointerHandler::scrollsContent)) return o;
    return nullptr;
}

// Handles rather than pointers, because one handler may destroy another before deliver reaches it.
std::vector<Handle<Component>> handlersOf(GameObject* node) {
    std::vector<Handle<Component>> out;
    if (!node) return out;
    for (auto& c : node->components())
        if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) out.emplace_back(c.get());
    return out;
}

}  // namespace

void EventSystem::setEnabled(bool on) {
    if (enabled_ == on) return;
    // The flag drops first, so down() already refuses presses while cancelAll runs handlers.
    enabled_ = on;
    if (!on) cancelAll();
}

// A shorter hold never cuts a longer one: with a hold until 12 s, asking for 1 s at 10 s leaves
// 12. A negative length counts as 0.
void EventSystem::holdPresses(double seconds) {
    pressesHeldUntil_ = std::max(pressesHeldUntil_, engine_.time().realTime() + std::max(seconds, 0.0));
}

bool EventSystem::pressesHeld() const {
    // The small margin ends the hold on time even when rounding leaves the clock just short of the
    // deadline.
    return engine_.time().realTime() < pressesHeldUntil_ - 1e-9;
}

Vec2 EventSystem::screenToWorld(Vec2 screen) const {
    return {screen.x, engine_.screenSize().y - screen.y};
}

Vec2 EventSystem::worldToScreen(Vec2 world) const {
    return {world.x, engine_.screenSize().y - world.y};
}

Vec2 EventSystem::screenCentre(const GameObject& node) const {
    Rect r = node.rect().localRect();
    return worldToScreen(node.rect().localToWorld().apply({r.x + r.w / 2, r.y + r.h / 2}));
}

Rect EventSystem::screenBounds(const GameObject& node) const {
    Rect box = node.rect().worldBounds();
    // World y grows upwards, so the top edge is y + h: on a screen 1080 high, a box at y 200, 50
    // high, starts at screen y 830.
    Vec2 topLeft = worldToScreen({box.x, box.y + box.h});
    return {topLeft.x, topLeft.y, box.w, box.h};
}

GameObject* EventSystem::raycast(Vec2 world) const {
    std::vector<Canvas*> canvases = Canvas::drawOrder(engine_.scene());
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (GameObject* hit = hitNode((*it)->gameObject(), world)) return hit;
    return nullptr;
}

GameObject* EventSystem::handlerNodeFor(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent())
        if (anyHandler(*o)) return o;
    return nullptr;
}

// Null for an unknown pointer, and also for a tracked one whose press was swallowed or found no
// handler.
GameObject* EventSystem::pressedObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.pressed.get();
}

void EventSystem::setFocus(Component& owner, std::function<void()> onLost) {
    // The same owner only swaps its callback; the old one is dropped without being run.
    if (focus_.get() == &owner) {
        onFocusLost_ = std::move(onLost);
        return;
    }
    clearFocus();
    focus_ = &owner;
    onFocusLost_ = std::move(onLost);
}

void EventSystem::clearFocus() {
    // Focus and callback are emptied before the call, so a callback that calls clearFocus again
    // finds nothing to do. If the owner is already gone, its callback is dropped.
    auto lost = std::move(onFocusLost_);
    onFocusLost_ = nullptr;
    bool had = bool(focus_);
    focus_.reset();
    if (had && lost) lost();
}

void EventSystem::process(const Input& input) {
    const auto& events = input.pointerEvents();
    for (size_t i = 0; i < events.size(); ++i) {
        const PointerInput& in = events[i];
        Vec2 world = screenToWorld(in.position);
        switch (in.phase) {
            case PointerPhase::Down:
                down(in.id, world);
                break;
            case PointerPhase::Move:
                move(in.id, world);
                break;
            case PointerPhase::Up:
                release(in.id, world, false);
                break;
            case PointerPhase::Cancel:
                release(in.id, world, true);
                break;
        }
    }
    for (const WheelInput& w : input.wheelEvents())
        wheel(w);
}

void EventSystem::wheel(const WheelInput& in) {
    if (!enabled_ || pressesHeld()) return;
    Vec2 world = screenToWorld(in.position);
    GameObject* container = scrollContainerFrom(raycast(world));
    if (!container) return;
    PointerEvent e;
    e.pointerId = Input::kMousePointer;
    e.position = e.pressPosition = world;
    e.scroll = in.notches;
    deliver(handlersOf(container), &PointerHandler::onScroll, e, true);
}

PointerEvent EventSystem::event(int id, const Pointer& p, Vec2 world, bool cancelled) const {
    PointerEvent e;
    e.pointerId = id;
    e.position = world;
    e.pressPosition = p.pressPosition;
    // Measured from lastPosition, so a caller must build the event before moving lastPosition on.
    e.delta = world - p.lastPosition;
    e.dragging = p.dragging;
    e.cancelled = cancelled;
    e.pressed = p.pressed.get();
    return e;
}

// requireLive is false for the end of a press or drag: a handler disabled midway still hears the
// lift. A standard exception is logged and the next handler still runs.
void EventSystem::deliver(const std::vector<Handle<Component>>& handlers, Deliver method,
                          const PointerEvent& e, bool requireLive) {
    for (const Handle<Component>& h : handlers) {
        Component* c = h.get();
        if (!c || (requireLive && !c->isActiveAndEnabled())) continue;
        try {
            (dynamic_cast<PointerHandler*>(c)->*method)(e);
        } catch (const std::exception& ex) {
            Log::error(std::string("EventSystem: a pointer handler of ") + c->gameObject().path() +
                       " failed: " + ex.what());
        }
    }
}

void EventSystem::down(int id, Vec2 world) {
    if (pointers_.count(id)) release(id, world, true);  // a second down without an up: the first is lost
    // A dropped down leaves no state, so the pointer's moves and up are dropped too.
    if (!enabled_ || (!engine_.multiTouch() && !pointers_.empty())) return;
    GameObject* hit = raycast(world);
    // A swallowed press is still followed, so that its lift clicks nothing either.
    bool swallowed = pressesHeld() || (hit && !PressGate::allowsPressOn(*hit));
    // A swallowed press gets a null node and so an empty handler list; the record alone keeps the
    // pointer tracked.
    GameObject* node = swallowed ? nullptr : handlerNodeFor(hit);
    if (GameObject* container = scrollContainerFrom(node);
        container && anyHandler(*container, &PointerHandler::catchesPresses))
        node = container;
    if (Component* f = focus_.get(); f && &f->gameObject() != node) clearFocus();
    Pointer p{node, handlersOf(node), world, world, false};
    auto handlers = p.handlers;
    PointerEvent e = event(id, p, world, false);
    // Stored before delivery, so an onPointerDown that switches dispatch off has this press
    // cancelled too. The record is moved from here, hence the earlier copy of its handlers.
    pointers_[id] = std::move(p);
    deliver(handlers, &PointerHandler::onPointerDown, e, true);
}

void EventSystem::move(int id, Vec2 world) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    bool begins = false;
    if (!p.dragging) {
        Vec2 d = world - p.pressPosition;
        // Strictly more than the threshold: at 10, a shift of (6, 8) measures exactly 10 and is no
        // drag yet, while (8, 8), about 11.3, is one.
        if (std::hypot(d.x, d.y) > dragThreshold_) begins = p.dragging = true;
    }
    if (!p.dragging) {
        p.lastPosition = world;
        return;
    }
    if (begins) {
        // Done before onBeginDrag, so that the node that ends up with the drag is the one told it
        // began.
        handOverDrag(id, world);
        if (!pointers_.count(id)) return;
    }
    Pointer& q = pointers_.at(id);
    PointerEvent e = event(id, q, world, false);
    q.lastPosition = world;
    auto handlers = q.handlers;  // a handler may switch dispatch off, which drops `q`
    if (begins) deliver(handlers, &PointerHandler::onBeginDrag, e, true);
    if (pointers_.count(id)) deliver(handlers, &PointerHandler::onDrag, e, true);
}

bool EventSystem::handOverDrag(int id, Vec2 world) {
    Pointer& p = pointers_.at(id);
    GameObject* pressed = p.pressed.get();
    if (!pressed || anyHandler(*pressed, &PointerHandler::dragsItself) ||
        anyHandler(*pressed, &PointerHandler::scrollsContent))
        return false;
    GameObject* container = scrollContainerFrom(pressed->parent());
    if (!container) return false;
    // Built before `pressed` changes, so the old handlers see their own node in the event.
    PointerEvent cancel = event(id, p, world, true);
    auto old = p.handlers;
    p.pressed = container;
    p.handlers = handlersOf(container);
    p.handedOver = true;
    deliver(old, &PointerHandler::onPointerUp, cancel, false);
    return pointers_.count(id) > 0;
}

void EventSystem::release(int id, Vec2 world, bool cancelled) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    // Taken out of the map before any handler runs, so a handler calling setEnabled(false) does
    // not release this pointer a second time.
    Pointer p = std::move(it->second);
    pointers_.erase(it);
    PointerEvent e = event(id, p, world, cancelled);
    if (p.dragging) deliver(p.handlers, &PointerHandler::onEndDrag, e, false);
    deliver(p.handlers, &PointerHandler::onPointerUp, e, false);
    if (cancelled || !p.pressed || !enabled_ || p.handedOver) return;
    // The hit test is repeated at the lift: a click needs the same handler node there as at the
    // press. A drag that kept its node can still click; e.dragging tells the two apart.
    if (handlerNodeAt(world) == p.pressed.get())
        deliver(p.handlers, &PointerHandler::onPointerClick, e, true);
}

void EventSystem::cancelAll() {
    // Handlers run by release may change the map, so each round starts from begin() again.
    while (!pointers_.empty()) {
        auto it = pointers_.begin();
        release(it->first, it->second.lastPosition, true);
    }
}

}  // namespace tr
