/*
 * Owns the list of playing tweens and sequences and moves each one that plays on its own forward
 * once per update. New items are appended at once, even from a callback in mid-update, while
 * entries are removed only by dropFinished after the loop, so indexes stay valid as callbacks run.
 * Killing acts on the item and leaves its entry in the list until an update drops it. Queries
 * therefore test the state of each entry and do not trust its presence.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace tr {

// This one Ease object is handed to every tween made here, which is why setDefaultEase writes
// through the pointer and does not replace it.
Tweens::Tweens() : defaultEase_(std::make_shared<Ease>(Ease::OutQuad)) {}

// Callers may still hold shared pointers to these items, so clearing the list would not be enough
// to end them or free what their callbacks capture.
Tweens::~Tweens() {
    for (auto& p : running_) {
        p->stopSilently();
        p->releaseCallbacks();
    }
}

// Sequences share the list with tweens, so updating, killing and counting treat both alike.
std::shared_ptr<Sequence> Tweens::sequence() {
    auto s = std::make_shared<Sequence>(TweenKey{});
    running_.push_back(s);
    return s;
}

// The typed makers all end here. The tween is listed before the caller has configured it; if it is
// then placed in a sequence, playsAlone skips it and the next dropFinished removes the entry.
std::shared_ptr<Tween> Tweens::make(std::unique_ptr<TweenValue> value, double duration) {
    auto t = std::make_shared<Tween>(TweenKey{}, std::move(value), duration, defaultEase_);
    running_.push_back(t);
    return t;
}

// The getter is only stored here; its value is read when the start is captured. The overloads
// taking `from` have no getter and fix the start now.
std::shared_ptr<Tween> Tweens::tweenFloat(std::function<float()> get, std::function<void(float)> set,
                                          float to, double duration) {
    return make(makeTweenValue<float>(std::move(get), std::move(set), to), duration);
}
std::shared_ptr<Tween> Tweens::tweenFloat(std::function<void(float)> set, float from, float to,
                                          double duration) {
    return make(makeTweenValue<float>(std::move(set), from, to), duration);
}
std::shared_ptr<Tween> Tweens::tweenDouble(std::function<double()> get, std::function<void(double)> set,
                                           double to, double duration) {
    return make(makeTweenValue<double>(std::move(get), std::move(set), to), duration);
}
std::shared_ptr<Tween> Tweens::tweenDouble(std::function<void(double)> set, double from, double to,
                                           double duration) {
    return make(makeTweenValue<double>(std::move(set), from, to), duration);
}
std::shared_ptr<Tween> Tweens::tweenInt(std::function<int()> get, std::function<void(int)> set, int to,
                                        double duration) {
    return make(makeTweenValue<int>(std::move(get), std::move(set), to), duration);
}
std::shared_ptr<Tween> Tweens::tweenInt(std::function<void(int)> set, int from, int to, double duration) {
    return make(makeTweenValue<int>(std::move(set), from, to), duration);
}
std::shared_ptr<Tween> Tweens::tweenLong(std::function<int64_t()> get, std::function<void(int64_t)> set,
                                         int64_t to, double duration) {
    return make(makeTweenValue<int64_t>(std::move(get), std::move(set), to), duration);
}
std::shared_ptr<Tween> Tweens::tweenLong(std::function<void(int64_t)> set, int64_t from, int64_t to,
                                         double duration) {
    return make(makeTweenValue<int64_t>(std::move(set), from, to), duration);
}
std::shared_ptr<Tween> Tweens::tweenVec2(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                                         double duration) {
    return make(makeTweenValue<Vec2>(std::move(get), std::move(set), to), duration);
}
std::shared_ptr<Tween> Tweens::tweenVec2(std::function<void(Vec2)> set, Vec2 from, Vec2 to, double duration) {
    return make(makeTweenValue<Vec2>(std::move(set), from, to), duration);
}
std::shared_ptr<Tween> Tweens::tweenVec3(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                                         double duration) {
    return make(makeTweenValue<Vec3>(std::move(get), std::move(set), to), duration);
}
std::shared_ptr<Tween> Tweens::tweenVec3(std::function<void(Vec3)> set, Vec3 from, Vec3 to, double duration) {
    return make(makeTweenValue<Vec3>(std::move(set), from, to), duration);
}
std::shared_ptr<Tween> Tweens::tweenColor(std::function<Color()> get, std::function<void(Color)> set,
                                          Color to, double duration) {
    return make(makeTweenValue<Color>(std::move(get), std::move(set), to), duration);
}
std::shared_ptr<Tween> Tweens::tweenColor(std::function<void(Color)> set, Color from, Color to,
                                          double duration) {
    return make(makeTweenValue<Color>(std::move(set), from, to), duration);
}

void Tweens::update(double dt) {
    // A nested run would advance items a second time and erase entries beneath the outer loop.
    if (updating_) {
        Log::warning("Tweens: update from inside a tween callback is ignored");
        return;
    }
    // The negated test turns NaN into 0 as well as negative steps.
    if (!(dt >= 0)) dt = 0;
    updating_ = true;
    // By index: callbacks may add to the list, and what they add starts in this same update.
    for (size_t i = 0; i < running_.size(); ++i) {
        // Refers to the playable and not to its slot in the list, so it stays valid when a
        // callback appends and the vector reallocates.
        Playable& p = *running_[i];
        // Tested at each item's turn, because a callback earlier in this update may have killed it
        // or placed it in a sequence.
        if (!playsAlone(p)) continue;
        // Takes an absolute time: an item at 0.5 with a step of 0.25 goes to 0.75, and one not yet
        // started goes to 0 whatever the step.
        p.advanceTo(p.isStarted() ? p.elapsed() + dt : 0.0);
    }
    // The flag is still set here, so an update triggered while callbacks are being destroyed is
    // ignored too.
    dropFinished();
    updating_ = false;
}

void Tweens::dropFinished() {
    // Callbacks are let go of here, where none of them is running, so a callback that holds its
    // own tween does not keep it alive.
    std::erase_if(running_, [](const std::shared_ptr<Playable>& p) {
        // Has to come before the activity test: the sequence still needs the callbacks of a nested
        // item, so only the entry goes.
        if (p->isNested()) return true;
        if (p->isActive()) return false;
        p->releaseCallbacks();
        return true;
    });
}

// Returns how many items it killed. Their entries stay in the list, which keeps the loop's indexes
// steady.
template <class Match>
int Tweens::killWhere(Match match, bool complete) {
    // Only those present now: a completion may start new ones that must survive.
    int stopped = 0;
    const size_t present = running_.size();
    for (size_t i = 0; i < present; ++i) {
        std::shared_ptr<Playable> p = running_[i];  // kept alive through its completion
        // An earlier completion may have ended or nested this item already; it is then neither
        // killed again nor counted.
        if (!playsAlone(*p) || !match(*p)) continue;
        p->kill(complete);
        ++stopped;
    }
    return stopped;
}

int Tweens::kill(const std::string& tag, bool complete) {
    // Without this, an empty tag would match everything left untagged.
    if (tag.empty()) return 0;
    return killWhere([&](const Playable& p) { return p.tag() == tag; }, complete);
}

int Tweens::killTarget(const Object* target, bool complete) {
    // A null pointer would otherwise match every playable whose target is null.
    if (!target) return 0;
    return killWhere([&](const Playable& p) { return p.target() == target; }, complete);
}

int Tweens::killAll(bool complete) {
    return killWhere([](const Playable&) { return true; }, complete);
}

// Unlike the matching forms, this does not ask whether the item plays alone, so the call also
// reaches one inside a sequence.
void Tweens::kill(const std::shared_ptr<Playable>& playable, bool complete) {
    if (playable) playable->kill(complete);
}

bool Tweens::isTweening(const std::string& tag) const {
    if (tag.empty()) return false;
    // Looks at activity as well as the tag, so entries that ended but still wait for dropFinished
    // do not count.
    return std::any_of(running_.begin(), running_.end(),
                       [&](const std::shared_ptr<Playable>& p) { return playsAlone(*p) && p->tag() == tag; });
}

int Tweens::count() const {
    return int(std::count_if(running_.begin(), running_.end(),
                             [&](const std::shared_ptr<Playable>& p) { return playsAlone(*p); }));
}

void Tweens::setDefaultEase(Ease ease) {
    // Unset means "use the default", so as the default it would name no curve at all.
    if (ease == Ease::Unset) {
        Log::warning("Tweens: Unset cannot be the default ease; kept " +
                     std::string(easeName(*defaultEase_)));
        return;
    }
    *defaultEase_ = ease;
}

}  // namespace tr
