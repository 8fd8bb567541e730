#pragma once
// A bus handler: one method of one owner, or a free function, taking the event's payload. Two
// handlers are equal when they call the same method on the same owner, so a subscriber can build a
// fresh one for each Register and Unregister. A handler whose owner is an engine object does
// nothing once that object has been destroyed, instead of calling into freed memory.

#include <cstring>
#include <memory>
#include <type_traits>

#include "foundation/bus/Payload.h"
#include "platform/engine/Object.h"

namespace InHouseSDK {

class Handler {
  public:
    using Function = void (*)(const Payload&);

    template <class Owner, class C>
    requires std::is_base_of_v<C, Owner> Handler(Owner* owner, void (C::*method)(const Payload&))
        : owner_(static_cast<C*>(owner)), ops_(&kMethodOps<C>) {
        static_assert(sizeof(method) <= sizeof(target_));
        std::memcpy(target_, &method, sizeof(method));
        if constexpr (std::is_base_of_v<tr::Object, Owner>)
            if (owner) life_ = owner->lifeToken();
    }
    Handler(Function function) : ops_(&kFunctionOps) { std::memcpy(target_, &function, sizeof(function)); }

    void operator()(const Payload& value) const {
        if (!life_ || life_->object) ops_->invoke(*this, value);
    }
    // False once an engine-object owner has been destroyed.
    bool alive() const { return !life_ || life_->object; }

    bool operator==(const Handler& other) const {
        return ops_ == other.ops_ && owner_ == other.owner_ && life_ == other.life_ &&
               ops_->same(*this, other);
    }

  private:
    struct Ops {
        void (*invoke)(const Handler&, const Payload&);
        bool (*same)(const Handler&, const Handler&);
    };

    template <class Target>
    Target target() const {
        Target t;
        std::memcpy(&t, target_, sizeof(t));
        return t;
    }

    template <class C>
    static void invokeMethod(const Handler& h, const Payload& value) {
        auto method = h.target<void (C::*)(const Payload&)>();
        if (h.owner_ && method) (static_cast<C*>(h.owner_)->*method)(value);
    }
    template <class C>
    static bool sameMethod(const Handler& a, const Handler& b) {
        return a.target<void (C::*)(const Payload&)>() == b.target<void (C::*)(const Payload&)>();
    }
    static void invokeFunction(const Handler& h, const Payload& value) {
        if (auto function = h.target<Function>()) function(value);
    }
    static bool sameFunction(const Handler& a, const Handler& b) {
        return a.target<Function>() == b.target<Function>();
    }
    // One table per owner class: its address tells the kinds of handler apart.
    template <class C>
    static constexpr Ops kMethodOps{&invokeMethod<C>, &sameMethod<C>};
    static constexpr Ops kFunctionOps{&invokeFunction, &sameFunction};

    void* owner_ = nullptr;
    const Ops* ops_;
    std::shared_ptr<tr::LifeToken> life_;  // set when the owner is an engine object
    alignas(void*) unsigned char target_[2 * sizeof(void*)]{};
};

}  // namespace InHouseSDK
