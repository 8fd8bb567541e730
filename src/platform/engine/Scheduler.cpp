#include "platform/engine/Scheduler.h"

#include <algorithm>
#include <iterator>

#include "platform/engine/Component.h"
#include "platform/engine/HookGuard.h"

namespace tr {
namespace {
// Fixed steps add up to slightly less than a whole second; this keeps "2 s" on frame 120.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void Scheduler::after(Component& owner, double dueTime, std::function<void()> action) {
    timed_.push_back({Handle<Component>(&owner), dueTime, std::move(action)});
}

void Scheduler::atEndOfFrame(Component& owner, std::function<void()> action) {
    endOfFrame_.push_back({Handle<Component>(&owner), 0, std::move(action)});
}

void Scheduler::cancel(const Component& owner) {
    auto mine = [&](const Entry& e) { return e.owner.get() == &owner || !e.owner; };
    std::erase_if(timed_, mine);
    std::erase_if(endOfFrame_, mine);
    for (auto& e : running_)
        if (e.owner.get() == &owner) e.owner.reset();
}

void Scheduler::runDue(double now) {
    runList(timed_, now, true);
}

void Scheduler::runEndOfFrame() {
    runList(endOfFrame_, 0, false);
}

void Scheduler::runList(std::vector<Entry>& list, double now, bool timed) {
    // Take the due entries out first: actions may start or cancel others while we run.
    auto notDue = [&](const Entry& e) { return timed && e.due > now + kTimeEpsilon; };
    auto split = std::stable_partition(list.begin(), list.end(), notDue);
    running_.clear();
    std::move(split, list.end(), std::back_inserter(running_));
    list.erase(split, list.end());
    std::stable_sort(running_.begin(), running_.end(),
                     [](const Entry& a, const Entry& b) { return a.due < b.due; });
    for (size_t i = 0; i < running_.size(); ++i) {
        if (!running_[i].owner) continue;  // cancelled by an earlier action
        auto action = std::move(running_[i].action);
        Handle<Component> owner = running_[i].owner;  // the action may destroy it before it fails
        try {
            action();
        } catch (const std::exception& e) {
            logHookFailure(owner.get(), "delayed action", e.what());
        } catch (...) {
            logHookFailure(owner.get(), "delayed action", "unknown error");
        }
    }
    running_.clear();
}

}  // namespace tr
