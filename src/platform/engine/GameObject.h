#pragma once
// A node of the scene: a name, an active flag, a parent, ordered children and components.
// Every object carries a RectTransform (its layout rectangle). The scene owns all objects.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace tr {
class RectTransform;
class Scene;

class GameObject : public Object {
  public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool on);

    // Kept across scene loads (only meaningful on a root object; children follow their root).
    void keepAcrossLoads();
    bool keptAcrossLoads() const;

    GameObject* parent() const { return parent_; }
    // Moves this object under `parent` (nullptr: a root) at `index` (-1: last).
    void setParent(GameObject* parent, int index = -1);
    int childCount() const { return int(children_.size()); }
    GameObject* child(int index) const;
    // The living children, in order (objects being destroyed are left out).
    std::vector<GameObject*> children() const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(-1); }
    void setAsFirstSibling() { setSiblingIndex(0); }

    // A path relative to this object: "a/b", "." (self), ".." (parent), "../x".
    GameObject* find(std::string_view path) const;
    // "Root/Child/Leaf"
    std::string path() const;

    template <class T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    RectTransform& rect() const { return *rect_; }

    // A copy of this object and its children under `parent`: names, active flags, layout and every
    // component that can copy itself (Component::cloneOnto); the others are left out and logged.
    GameObject& clone(GameObject* parent) const;

    // Deferred to the end of the frame; handles read as absent at once.
    void destroy();
    void destroyImmediate();
    bool destroying() const { return destroying_; }

  private:
    friend class Scene;
    friend class Component;
    GameObject(Scene& scene, std::string name);

    Component& attach(std::unique_ptr<Component> component);
    void removeComponent(Component& component);
    std::unique_ptr<GameObject> detach();

    Scene* scene_;
    std::string name_;
    bool active_ = true;
    bool keep_ = false;
    bool destroying_ = false;
    bool tornDown_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    RectTransform* rect_ = nullptr;
};

// Shows or hides `node` when there is one (a designer's reference may be unset).
inline void setActive(GameObject* node, bool on) {
    if (node) node->setActive(on);
}
inline void setActive(const Handle<GameObject>& node, bool on) {
    setActive(node.get(), on);
}

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    return static_cast<T&>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::getComponent() const {
    for (auto& c : components_)
        if (!c->destroying_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroying_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (destroying_ || (!includeInactive && !activeInHierarchy())) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& child : children_)
        if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (destroying_ || (!includeInactive && !activeInHierarchy())) return out;
    for (T* t : getComponents<T>())
        out.push_back(t);
    for (auto& child : children_)
        for (T* t : child->getComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

}  // namespace tr

// Every object has a rectangle; callers of rect() need the whole type.
#include "platform/ui/RectTransform.h"
