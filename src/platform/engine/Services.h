#pragma once
// The engine's services by type: put in by the composition root (or a test's fixture), read by
// whoever needs one. A service that was never put in reads as null. Main thread only.

#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace tr {

class Services {
  public:
    Services() = default;
    ~Services() { clear(); }
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    template <class T>
    T* get() const {
        const Entry* e = find(typeid(T));
        return e ? static_cast<T*>(e->service.get()) : nullptr;
    }

    // Owned from now on, replacing (and destroying) the one before; null removes it. `T` is always
    // named (set<GamesService>(...)), so a backend is found under its interface.
    template <class T>
    T* set(std::type_identity_t<std::unique_ptr<T>> service) {
        T* raw = service.get();
        put(typeid(T), std::shared_ptr<void>(std::move(service)));
        return raw;
    }

    // Owned elsewhere, for as long as it lives (it takes itself out when it goes).
    template <class T>
    void borrow(std::type_identity_t<T*> service) {
        put(typeid(T), std::shared_ptr<void>(static_cast<void*>(service), [](void*) {}));
    }

    // Takes out `T` only while it is still `service`.
    template <class T>
    void release(std::type_identity_t<const T*> service) {
        if (get<T>() == service) put(typeid(T), nullptr);
    }

    // Latest first: a service put in after another may use it until it goes.
    void clear() {
        while (!entries_.empty()) {
            std::shared_ptr<void> last = std::move(entries_.back().service);
            entries_.pop_back();
            last.reset();
        }
    }

  private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> service;
    };

    const Entry* find(std::type_index type) const {
        for (const Entry& e : entries_)
            if (e.type == type) return &e;
        return nullptr;
    }

    void put(std::type_index type, std::shared_ptr<void> service) {
        std::shared_ptr<void> old;
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->type == type) {
                old = std::move(it->service);
                entries_.erase(it);
                break;
            }
        old.reset();
        if (service) entries_.push_back({type, std::move(service)});
    }

    std::vector<Entry> entries_;
};

}  // namespace tr
