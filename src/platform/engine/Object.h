#pragma once
// Identity and liveness shared by game objects and components. A Handle observes an Object and
// reads as absent once the object is destroyed (or its destruction has been requested).

#include <memory>

namespace tr {

class Object;

struct LifeToken {
    Object* object = nullptr;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the process; its decimal text tags the object's tween sequences.
    int instanceId() const { return instanceId_; }
    bool isAlive() const { return token_->object != nullptr; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

  protected:
    // Handles read as absent from here on; the memory lives until the engine frees it.
    void markDead() { token_->object = nullptr; }

  private:
    int instanceId_;
    std::shared_ptr<LifeToken> token_;
};

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : ptr_(object), token_(object ? object->lifeToken() : nullptr) {}
    template <class U>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

    T* get() const { return token_ && token_->object ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace tr
