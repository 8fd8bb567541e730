#pragma once
// The tree of game objects: creation, lookups by name, path and type, and destruction.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"

namespace tr {

class Engine;

class Scene {
  public:
    explicit Scene(Engine& engine) : engine_(engine) {}
    ~Scene();
    Engine& engine() const { return engine_; }

    // A new active object, last child of `parent` (or a new root), with its RectTransform.
    GameObject& create(std::string name, GameObject* parent = nullptr);

    int rootCount() const { return int(roots_.size()); }
    GameObject* root(int index) const;
    std::vector<GameObject*> roots() const;

    // The first object in tree order with this name, or whose path is `path`
    // ("Root/Child"); inactive objects are included, destroyed ones never.
    GameObject* findByName(std::string_view name) const;
    GameObject* findByPath(std::string_view path) const;

    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

    // Destroys every root that is not kept across loads (the start of a scene load).
    void unloadScene();
    // Frees what was destroyed during the frame (children first).
    void flushDestroyed();

    // While suspended, objects and components built (by a template) get no hooks yet;
    // `awaken` then runs them for the new tree in tree order.
    void suspendHooks() { ++suspended_; }
    void resumeHooks() { --suspended_; }
    bool hooksSuspended() const { return suspended_ > 0; }
    void awaken(GameObject& root);

    template <class F>
    void forEachObject(F&& visit, bool includeInactive = true) const;

  private:
    // What objects and components tell their scene; the rest of the program goes through them.
    friend class GameObject;
    friend class Component;
    void requestDestroy(GameObject& object);
    void requestDestroy(Component& component);
    void destroyNow(GameObject& object);
    void destroyNow(Component& component);
    void activationChanged(GameObject& object, bool nowActive);
    void componentAttached(Component& component);
    void componentEnabledChanged(Component& component);

    void enableTree(GameObject& object);
    void disableTree(GameObject& object);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void tearDown(GameObject& object);
    void tearDown(Component& c);
    template <class F>
    static bool visit(GameObject& object, F& f, bool includeInactive);

    Engine& engine_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<GameObject*> destroyQueue_;  // freed only by flushDestroyed
    std::vector<Component*> componentQueue_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    int suspended_ = 0;
};

template <class F>
bool Scene::visit(GameObject& object, F& f, bool includeInactive) {
    if (object.destroying() || (!includeInactive && !object.activeSelf())) return true;
    if (!f(object)) return false;
    for (int i = 0; i < object.childCount(); ++i)
        if (!visit(*object.child(i), f, includeInactive)) return false;
    return true;
}

// `visit` returns false to stop the walk.
template <class F>
void Scene::forEachObject(F&& f, bool includeInactive) const {
    for (auto& root : roots_)
        if (!visit(*root, f, includeInactive)) return;
}

template <class T>
T* Scene::findObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    forEachObject(
        [&](GameObject& o) {
            found = o.getComponent<T>();
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> Scene::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    forEachObject(
        [&](GameObject& o) {
            for (T* t : o.getComponents<T>())
                out.push_back(t);
            return true;
        },
        includeInactive);
    return out;
}

}  // namespace tr
