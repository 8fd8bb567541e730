#pragma once
// A behaviour attached to a GameObject. The engine calls its hooks in one fixed order:
// onCreate (inside the call that adds it, or when its object first becomes active), onEnable,
// onStart (at the start of the frame after it was enabled, before input), onUpdate (every frame
// while active and enabled), onPause, onDisable, onDestroy (children before parents).

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"

namespace tr {

class Engine;
class GameObject;
class RectTransform;

class Component : public Object {
  public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    RectTransform& rect() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool destroying() const { return destroying_; }
    // Deferred to the end of the frame (its object stays); handles read as absent at once.
    void destroy();

    // The class name, as templates and dumps name the component.
    virtual std::string_view typeName() const;

    template <class T>
    T* getComponent() const;

    // A component with this one's settings on `target`, for GameObject::clone; null for a type
    // that cannot be copied.
    virtual Component* cloneOnto(GameObject& /*target*/) const { return nullptr; }

    // Delayed actions in game time, cancelled when this component is destroyed.
    void delay(double seconds, std::function<void()> action);
    void atEndOfFrame(std::function<void()> action);
    void cancelDelays();

  protected:
    Component() = default;

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onPause(bool /*paused*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

  private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;  // onCreate has run
    bool live_ = false;     // onEnable has run without a matching onDisable
    bool started_ = false;  // onStart has run
    bool destroying_ = false;
    bool tornDown_ = false;
    int updateIndex_ = -1;  // slot in the engine's update list
};

}  // namespace tr

// Component's templates need the whole GameObject.
#include "platform/engine/GameObject.h"
