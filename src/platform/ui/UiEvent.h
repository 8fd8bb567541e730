#pragma once
// A control's event (a click, a value change, a pointer down): listeners added by code or bound
// by a template to a component's handler. Invoking is safe while listeners are added or removed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tr {

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    // `label` names a template-bound handler ("PopupChoose.OnClickedApplyButton") for dumps.
    int addListener(Listener listener, std::string label = {}) {
        entries_->push_back({nextId_, std::move(listener), std::move(label)});
        return nextId_++;
    }
    void removeListener(int id) {
        for (auto& e : *entries_)
            if (e.id == id) e.listener = nullptr;
        compact();
    }
    void removeAllListeners() {
        for (auto& e : *entries_)
            e.listener = nullptr;
        compact();
    }
    size_t listenerCount() const {
        size_t n = 0;
        for (auto& e : *entries_)
            n += e.listener ? 1 : 0;
        return n;
    }

    // Listeners added during the call wait for the next one; removed ones are skipped.
    void invoke(Args... args) {
        auto entries = entries_;  // keeps the list alive if the owner goes away meanwhile
        ++invoking_;
        size_t count = entries->size();
        for (size_t i = 0; i < count && i < entries->size(); ++i) {
            Listener l = (*entries)[i].listener;
            if (l) l(args...);
        }
        --invoking_;
        compact();
    }

    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (auto& e : *entries_)
            if (e.listener && !e.label.empty()) out.push_back(e.label);
        return out;
    }

  private:
    struct Entry {
        int id;
        Listener listener;
        std::string label;
    };
    void compact() {
        if (invoking_ == 0) std::erase_if(*entries_, [](const Entry& e) { return !e.listener; });
    }

    std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
    int nextId_ = 1;
    int invoking_ = 0;
};

}  // namespace tr
