/*
 * Collects input events in a queue and turns them into one frame's state at a time. Most inject
 * methods append to pending_; beginFrame clears the last frame's events and applies what is due,
 * and the queries read the result until the next beginFrame. Keys and pointers that are down
 * outlast the frame; presses, repeats, typed text and wheel turns do not. lastPosition_ follows
 * the queue while held_ follows what has been applied, so the two can differ.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>

namespace tr {
namespace {

// Used when queueing and when asking, so Escape and escape match. The cast matters: tolower is
// undefined for a negative char other than EOF.
std::string lowerName(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

void Input::queuePointer(PointerPhase phase, int id, Vec2 at, int delay) {
    if (phase == PointerPhase::Down || phase == PointerPhase::Move) lastPosition_[id] = at;
    queue({delay, Kind::Pointer, {phase, id, at}, {}});
}

void Input::pointerDown(int id, Vec2 screen) {
    queuePointer(PointerPhase::Down, id, screen);
}

void Input::pointerMove(int id, Vec2 screen) {
    queuePointer(PointerPhase::Move, id, screen);
}

void Input::pointerUp(int id) {
    auto it = lastPosition_.find(id);
    pointerUp(id, it != lastPosition_.end() ? it->second : Vec2{});
}

void Input::pointerUp(int id, Vec2 screen) {
    queuePointer(PointerPhase::Up, id, screen);
    lastPosition_.erase(id);
}

void Input::pointerCancel(int id) {
    auto it = lastPosition_.find(id);
    queuePointer(PointerPhase::Cancel, id, it != lastPosition_.end() ? it->second : Vec2{});
    lastPosition_.erase(id);
}

int Input::nextTapId() {
    // Ids are reused only after a long run of taps; by then the old ones have long lifted.
    int id = nextTapId_++;
    // Ids run from 1000 to 100999, then start at 1000 again.
    if (nextTapId_ >= kTapPointerBase + 100000) nextTapId_ = kTapPointerBase;
    return id;
}

int Input::tapNow(Vec2 screen) {
    int id = nextTapId();
    // Applied at once, so it must come after beginFrame, which would clear it; the up waits in the
    // queue for the next one.
    apply({0, Kind::Pointer, {PointerPhase::Down, id, screen}, {}});
    queuePointer(PointerPhase::Up, id, screen, 0);
    lastPosition_.erase(id);
    return id;
}

int Input::tap(Vec2 screen) {
    int id = nextTapId();
    queuePointer(PointerPhase::Down, id, screen, 0);
    // The delay of 1 makes the up wait one more beginFrame, so the frame that sees the down still
    // has the pointer in held_.
    queuePointer(PointerPhase::Up, id, screen, 1);
    lastPosition_.erase(id);
    return id;
}

void Input::keyDown(std::string_view name, bool repeat) {
    queue({0, repeat ? Kind::KeyRepeat : Kind::KeyDown, {}, lowerName(name)});
}

void Input::keyUp(std::string_view name) {
    queue({0, Kind::KeyUp, {}, lowerName(name)});
}

void Input::pressKey(std::string_view name) {
    queue({0, Kind::KeyDown, {}, lowerName(name)});
    queue({1, Kind::KeyUp, {}, lowerName(name)});
}

void Input::typeText(std::string_view utf8) {
    if (!utf8.empty()) queue({0, Kind::Text, {}, std::string(utf8)});
}

void Input::wheel(Vec2 screen, Vec2 notches) {
    if (notches.x == 0 && notches.y == 0) return;
    Pending p{0, Kind::Wheel, {}, {}};
    p.wheel = {screen, notches};
    queue(std::move(p));
}

void Input::apply(const Pending& p) {
    switch (p.kind) {
        case Kind::Pointer:
            pointers_.push_back(p.pointer);
            if (p.pointer.phase == PointerPhase::Down || p.pointer.phase == PointerPhase::Move)
                held_[p.pointer.id] = p.pointer.position;
            else
                held_.erase(p.pointer.id);
            break;
        case Kind::KeyDown:
            // A second down without an up finds the key already in the set and is no press. A down
            // and up in one frame still leave it in pressed_.
            if (keysHeld_.insert(p.text).second) pressed_.insert(p.text);
            break;
        case Kind::KeyRepeat:
            keysHeld_.insert(p.text);
            repeated_.insert(p.text);
            break;
        case Kind::KeyUp:
            keysHeld_.erase(p.text);
            break;
        case Kind::Text:
            typed_ += p.text;
            break;
        case Kind::Wheel:
            wheels_.push_back(p.wheel);
            break;
    }
}

void Input::beginFrame() {
    pointers_.clear();
    wheels_.clear();
    pressed_.clear();
    repeated_.clear();
    typed_.clear();
    std::vector<Pending> later;
    for (Pending& p : pending_) {
        if (p.delay > 0) {
            // An event queued with delay 1 drops to 0 at the first beginFrame and is applied at
            // the second.
            --p.delay;
            later.push_back(std::move(p));
        } else {
            apply(p);
        }
    }
    pending_ = std::move(later);
}

bool Input::keyPressed(std::string_view name) const {
    return pressed_.count(lowerName(name)) > 0;
}

bool Input::keyHeld(std::string_view name) const {
    return keysHeld_.count(lowerName(name)) > 0;
}

bool Input::keyPressedOrRepeated(std::string_view name) const {
    std::string key = lowerName(name);
    return pressed_.count(key) > 0 || repeated_.count(key) > 0;
}

// The queue is emptied first, or the cancels added at the end would be lost. held_ is left alone,
// so heldPointers still lists those pointers until beginFrame applies the cancels.
void Input::reset() {
    pending_.clear();
    lastPosition_.clear();
    pressed_.clear();
    repeated_.clear();
    keysHeld_.clear();
    typed_.clear();
    // Pointers already down are cancelled next frame, so nothing stays pressed.
    for (auto& [id, at] : held_)
        queue({0, Kind::Pointer, {PointerPhase::Cancel, id, at}, {}});
}

}  // namespace tr
