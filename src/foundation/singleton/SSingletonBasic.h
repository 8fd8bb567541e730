#pragma once
// The base of a manager that is a plain object rather than a component: made on the first
// Instance, forgotten by DestroyInstance. Shared ownership, so a holder on another thread keeps a
// forgotten instance alive until it lets go.

#include <memory>
#include <mutex>

namespace InHouseSDK {

template <class T>
class SSingletonBasic {
  public:
    virtual ~SSingletonBasic() = default;

    static std::shared_ptr<T> Instance() {
        TypeState& s = state();
        std::lock_guard guard(s.singletonLock);
        if (!s.instance) s.instance = std::make_shared<T>();
        return s.instance;
    }
    // Never creates.
    static bool HasInstance() {
        TypeState& s = state();
        std::lock_guard guard(s.singletonLock);
        return s.instance != nullptr;
    }
    // The next Instance makes a new object.
    static void DestroyInstance() {
        TypeState& s = state();
        std::shared_ptr<T> gone;
        std::lock_guard guard(s.singletonLock);
        gone = std::move(s.instance);
    }

    virtual void Init() { IsInited = false; }

    bool IsInited = false;

  protected:
    SSingletonBasic() = default;

  private:
    struct TypeState {
        std::mutex singletonLock;
        std::shared_ptr<T> instance;
    };
    static TypeState& state() {
        static TypeState s;
        return s;
    }
};

}  // namespace InHouseSDK
