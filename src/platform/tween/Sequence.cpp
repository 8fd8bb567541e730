/*
 * Builds a timeline from placed items and plays it in time order. Placements first pass canChange,
 * and those with a child also accepts, before place sorts them into items_ and stretches
 * duration_. During play, stepCycle walks pos_ from one start or end to the next, and processAt
 * hands each due child its own local time; finishCycle then ends what is left. While it plays,
 * canChange refuses additions, so callbacks can run while items_ is being looped over.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace tr {
namespace {
// The first test also turns away NaN, since no ordering comparison with it holds.
bool isTime(double t) {
    return t >= 0 && std::isfinite(t);
}
}  // namespace

std::shared_ptr<Sequence> Sequence::self() {
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

bool Sequence::canChange(const char* what) const {
    // A placed sequence has its length fixed in its parent's timeline.
    if (!isStarted() && isActive() && !isNested()) return true;
    Log::warning(std::string("Sequence: ") + what +
                 (isNested() ? " after it was placed in a sequence" : " after it started") + " is ignored");
    return false;
}

// Searches nested sequences at every depth; the null child of a callback just fails the cast.
bool Sequence::contains(const Playable* p) const {
    for (const Item& item : items_) {
        if (item.child.get() == p) return true;
        if (auto* inner = dynamic_cast<const Sequence*>(item.child.get()); inner && inner->contains(p))
            return true;
    }
    return false;
}

// An item can have one parent only, as its clock and rewinds are driven by the sequence that holds
// it.
bool Sequence::accepts(const std::shared_ptr<Playable>& item) const {
    const char* problem = nullptr;
    if (!item)
        problem = "nothing";
    else if (item.get() == this)
        problem = "the sequence itself";
    else if (item->isNested())
        problem = "an item that already belongs to a sequence";
    else if (item->isStarted() || !item->isActive())
        problem = "an item that has already played";
    else if (auto* inner = dynamic_cast<const Sequence*>(item.get()); inner && inner->contains(this))
        problem = "a sequence that holds this one";
    if (!problem) return true;
    Log::warning(std::string("Sequence: adding ") + problem + " is ignored");
    return false;
}

void Sequence::place(Item item) {
    // After every item at the same moment, so that ties keep the order of placing.
    auto pos = std::upper_bound(items_.begin(), items_.end(), item.at,
                                [](double at, const Item& other) { return at < other.at - kTimeEpsilon; });
    // Never shrinks: a 1 s item inserted at 0 into a 3 s sequence leaves it at 3, one inserted at
    // 5 makes it 6.
    duration_ = std::max(duration_, item.at + item.span);
    items_.insert(pos, std::move(item));
}

void Sequence::placeChild(double at, std::shared_ptr<Playable> child) {
    // An endless child would have an infinite span and push every later append to infinity.
    if (child->loops() < 0) {
        Log::warning("Sequence: an endless item plays once inside a sequence");
        child->assignLoops(1);
    }
    child->nested_ = true;
    double span = child->totalDuration();
    place({at, span, std::move(child), nullptr, false});
}

std::shared_ptr<Sequence> Sequence::append(std::shared_ptr<Playable> item) {
    if (!canChange("append") || !accepts(item)) return self();
    // Taken before placeChild stretches duration_. Appending 2 s and then 1 s leaves lastStart_ at
    // 2 and duration_ at 3, so a joined 4 s item runs from 2 to 6.
    lastStart_ = duration_;
    placeChild(duration_, std::move(item));
    return self();
}

std::shared_ptr<Sequence> Sequence::join(std::shared_ptr<Playable> item) {
    if (!canChange("join") || !accepts(item)) return self();
    placeChild(lastStart_, std::move(item));
    return self();
}

std::shared_ptr<Sequence> Sequence::insert(double atTime, std::shared_ptr<Playable> item) {
    if (!canChange("insert") || !accepts(item)) return self();
    if (!isTime(atTime)) {
        Log::warning("Sequence: insert at " + std::to_string(atTime) + " is not a time; placed at 0");
        atTime = 0;
    }
    placeChild(atTime, std::move(item));
    return self();
}

std::shared_ptr<Sequence> Sequence::appendInterval(double seconds) {
    if (!canChange("appendInterval")) return self();
    if (!isTime(seconds)) {
        Log::warning("Sequence: interval " + std::to_string(seconds) + " is not a time; ignored");
        return self();
    }
    // The pause gets no Item, it only moves duration_ on. A join after it starts together with the
    // pause.
    lastStart_ = duration_;
    duration_ += seconds;
    return self();
}

std::shared_ptr<Sequence> Sequence::appendCallback(std::function<void()> fn) {
    if (!canChange("appendCallback")) return self();
    place({duration_, 0, nullptr, std::move(fn), false});
    return self();
}

std::shared_ptr<Sequence> Sequence::insertCallback(double atTime, std::function<void()> fn) {
    if (!canChange("insertCallback")) return self();
    if (!isTime(atTime)) {
        Log::warning("Sequence: callback at " + std::to_string(atTime) + " is not a time; placed at 0");
        atTime = 0;
    }
    place({atTime, 0, nullptr, std::move(fn), false});
    return self();
}

std::shared_ptr<Sequence> Sequence::setTag(std::string tag) {
    assignTag(std::move(tag));
    return self();
}

std::shared_ptr<Sequence> Sequence::setLoops(int loops) {
    assignLoops(loops);
    return self();
}

std::shared_ptr<Sequence> Sequence::setTarget(Handle<Object> target) {
    assignTarget(std::move(target));
    return self();
}

std::shared_ptr<Sequence> Sequence::onUpdate(std::function<void()> fn) {
    assignOnUpdate(std::move(fn));
    return self();
}

std::shared_ptr<Sequence> Sequence::onComplete(std::function<void()> fn) {
    assignOnComplete(std::move(fn));
    return self();
}

void Sequence::processAt(double pos) {
    for (Item& item : items_) {
        if (item.at > pos + kTimeEpsilon) break;
        if (item.done) continue;
        if (item.child) {
            Playable& child = *item.child;
            // The child's own start is taken off: at 2.5 a child placed at 2 is advanced to 0.5.
            // The lower bound covers a child let in up to kTimeEpsilon early.
            if (child.isActive()) child.advanceTo(std::max(0.0, pos - item.at));
            item.done = !child.isActive();
        } else {
            // Marked first: the callback may complete this very sequence.
            item.done = true;
            invoke(item.callback);
        }
        if (halted()) return;
    }
}

// With limit 5, one item over 0 to 2 and another over 1 to 4, the moments after 0 are 1, 2, 4 and
// 5. A moment within kTimeEpsilon of the limit is merged into it.
double Sequence::nextMomentAfter(double pos, double limit) const {
    double next = limit;
    auto consider = [&](double t) {
        if (t > pos + kTimeEpsilon && t < next - kTimeEpsilon) next = t;
    };
    for (const Item& item : items_) {
        // Items are sorted by start, so none from here on can give an earlier moment.
        if (item.at >= next) break;
        if (item.done) continue;
        consider(item.at);
        if (item.child) consider(item.at + item.span);
    }
    return next;
}

void Sequence::beginCycle() {
    pos_ = 0;
    fresh_ = true;
    for (Item& item : items_) {
        item.done = false;
        // A killed child ignores the rewind and stays stopped in later cycles.
        if (item.child) item.child->rewind();
    }
}

void Sequence::stepCycle(double local) {
    if (!checkTarget()) return;
    // nextMomentAfter looks only past pos_, so without this the items at moment 0 would wait for
    // the next moment.
    if (fresh_) {
        fresh_ = false;
        processAt(0);
        if (halted()) return;
    }
    // Moment by moment, so that items meet in time order even over a long frame.
    while (pos_ < local) {
        pos_ = nextMomentAfter(pos_, local);
        processAt(pos_);
        if (halted()) return;
    }
}

void Sequence::finishCycle() {
    stepCycle(duration_);
    if (halted()) return;
    // What the steps left (an item still short of its end by a rounding) ends now, in order.
    for (Item& item : items_) {
        if (item.done) continue;
        item.done = true;
        if (item.child)
            item.child->completeNow();
        else
            invoke(item.callback);
        if (halted()) return;
    }
}

void Sequence::stopChildren() {
    for (Item& item : items_)
        if (item.child) item.child->kill(false);
}

// Goes down through nested sequences, so the tree no longer holds what its callbacks captured; the
// items themselves stay in place.
void Sequence::releaseCallbacks() {
    Playable::releaseCallbacks();
    for (Item& item : items_) {
        if (item.child) item.child->releaseCallbacks();
        item.callback = nullptr;
    }
}

}  // namespace tr
