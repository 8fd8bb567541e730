/*
 * Owns the object tree and runs the components' hooks as objects are switched on or off and
 * destroyed. Destruction is usually in two stages: a request marks the target dead and queues it,
 * then flushDestroyed runs the closing hooks and frees the memory last. Hooks may call back into
 * the scene, so created_, live_ and tornDown_ change before the hook they guard, and the loops
 * around hooks use snapshots, indexes or queues moved out first.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/Engine.h"
#include "platform/engine/HookGuard.h"
#include "platform/ui/RectTransform.h"

namespace tr {

Scene::~Scene() {
    // Shut down in tree order, so every object still sees its parent while its hooks run.
    // By index: a destruction hook may still add a root.
    for (size_t i = 0; i < roots_.size(); ++i)
        if (!roots_[i]->tornDown_) tearDown(*roots_[i]);
    // Queued objects not yet flushed still sit in the tree, so the loop has torn them down as
    // well.
    roots_.clear();
    graveyard_.clear();
    componentGraveyard_.clear();
}

GameObject& Scene::create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name)));
    GameObject& o = *object;
    o.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(object));
    o.addComponent<RectTransform>();
    return o;
}

GameObject* Scene::root(int index) const {
    return index >= 0 && index < rootCount() ? roots_[size_t(index)].get() : nullptr;
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (auto& r : roots_)
        if (!r->destroying_) out.push_back(r.get());
    return out;
}

GameObject* Scene::findByName(std::string_view name) const {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (o.name() == name) found = &o;
        return found == nullptr;
    });
    return found;
}

// For "A/B/C" a root must be named A and then looks up "B/C" below itself; roots may share a name,
// so a miss moves on to the next one.
GameObject* Scene::findByPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->destroying_ || r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (GameObject* found = r->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::unloadScene() {
    for (GameObject* r : roots())
        if (!r->keep_) r->destroy();
}

void Scene::awaken(GameObject& root) {
    if (root.activeInHierarchy()) enableTree(root);
}

void Scene::componentAttached(Component& c) {
    engine_.registerComponent(c);
    if (!hooksSuspended() && c.owner_->activeInHierarchy()) enableComponent(c);
}

void Scene::componentEnabledChanged(Component& c) {
    if (hooksSuspended()) return;
    if (c.enabled_ && c.owner_->activeInHierarchy())
        enableComponent(c);
    else
        disableComponent(c);
}

void Scene::activationChanged(GameObject& object, bool nowActive) {
    if (hooksSuspended()) return;
    if (nowActive)
        enableTree(object);
    else
        disableTree(object);
}

// onCreate runs once, even for a component that is itself switched off; onEnable waits until both
// the component is enabled and its object is active.
void Scene::enableComponent(Component& c) {
    if (c.destroying_) return;
    if (!c.created_) {
        c.created_ = true;
        guardHook(&c, "onCreate", [&] { c.onCreate(); });
    }
    // onCreate may have switched the object or the component off, or destroyed it.
    if (c.destroying_ || c.live_ || !c.enabled_ || !c.owner_->activeInHierarchy()) return;
    // If onCreate led to a nested enableComponent, that call has already set live_ and run
    // onEnable, so the check above prevents a second one.
    c.live_ = true;
    guardHook(&c, "onEnable", [&] { c.onEnable(); });
    if (!c.started_) engine_.queueStart(c);
}

void Scene::disableComponent(Component& c) {
    if (!c.live_) return;
    // Cleared before the hook, so an onDisable that switches the object off does not run again.
    c.live_ = false;
    guardHook(&c, "onDisable", [&] { c.onDisable(); });
}

// Over snapshots: hooks may add, move or destroy components and children while we walk, and an
// object moved elsewhere must neither be skipped nor leave a sibling skipped.
void Scene::enableTree(GameObject& o) {
    if (!o.active_ || o.destroying_) return;
    std::vector<Handle<Component>> components;
    components.reserve(o.components_.size());
    for (auto& c : o.components_)
        components.emplace_back(c.get());
    for (auto& c : components)
        if (Component* live = c.get()) enableComponent(*live);
    std::vector<Handle<GameObject>> children;
    children.reserve(o.children_.size());
    for (auto& child : o.children_)
        children.emplace_back(child.get());
    for (auto& child : children)
        if (GameObject* live = child.get(); live && live->activeInHierarchy()) enableTree(*live);
}

void Scene::disableTree(GameObject& o) {
    std::vector<Handle<Component>> components;
    components.reserve(o.components_.size());
    for (auto& c : o.components_)
        components.emplace_back(c.get());
    for (auto& c : components)
        if (Component* live = c.get()) disableComponent(*live);
    std::vector<Handle<GameObject>> children;
    children.reserve(o.children_.size());
    for (auto& child : o.children_)
        children.emplace_back(child.get());
    // A child whose own active_ is off was not running through this parent and is passed over; one
    // that a hook moved under an active parent keeps running.
    for (auto& child : children)
        if (GameObject* live = child.get(); live && live->active_ && !live->activeInHierarchy())
            disableTree(*live);
}

void Scene::requestDestroy(GameObject& object) {
    if (object.destroying_) return;
    // Handles read as absent at once; hooks run at the end of the frame.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* at = stack.back();
        stack.pop_back();
        at->destroying_ = true;
        at->markDead();
        for (auto& c : at->components_) {
            c->destroying_ = true;
            c->markDead();
        }
        for (auto& child : at->children_)
            stack.push_back(child.get());
    }
    // Only the top object is queued; destroyNow tears down the whole subtree with it.
    destroyQueue_.push_back(&object);
}

void Scene::requestDestroy(Component& c) {
    if (c.destroying_) return;
    if (dynamic_cast<RectTransform*>(&c)) return;  // an object's rectangle goes with the object
    c.destroying_ = true;
    c.markDead();
    // live_ is left as it is, so tearDown still knows to run onDisable.
    componentQueue_.push_back(&c);
}

void Scene::tearDown(Component& c) {
    if (c.tornDown_) return;
    c.tornDown_ = true;
    c.destroying_ = true;
    c.markDead();
    if (c.live_) {
        c.live_ = false;
        guardHook(&c, "onDisable", [&] { c.onDisable(); });
    }
    if (c.created_) guardHook(&c, "onDestroy", [&] { c.onDestroy(); });
    // After the hooks, so actions they scheduled go too. The component already reads as absent, so
    // cancel drops its waiting entries by their empty owner rather than by address.
    engine_.scheduler().cancel(c);
    engine_.unregisterComponent(c);
}

void Scene::tearDown(GameObject& o) {
    if (o.tornDown_) return;
    o.tornDown_ = true;
    o.destroying_ = true;
    o.markDead();
    for (auto& c : o.components_) {
        c->destroying_ = true;
        c->markDead();
    }
    // Children go before the object's own components; by index, since a hook may add to either
    // list.
    for (size_t i = 0; i < o.children_.size(); ++i)
        tearDown(*o.children_[i]);
    for (size_t i = 0; i < o.components_.size(); ++i)
        tearDown(*o.components_[i]);
}

void Scene::destroyNow(GameObject& object) {
    if (object.tornDown_) return;
    tearDown(object);
    // Freed at the end of the frame: the caller may be running inside one of its hooks.
    graveyard_.push_back(object.detach());
}

void Scene::destroyNow(Component& c) {
    if (c.tornDown_ || dynamic_cast<RectTransform*>(&c)) return;
    tearDown(c);
    GameObject& owner = *c.owner_;
    // Searched for only after tearDown, because its hooks may have shifted the list.
    for (size_t i = 0; i < owner.components_.size(); ++i)
        if (owner.components_[i].get() == &c) {
            componentGraveyard_.push_back(std::move(owner.components_[i]));
            owner.components_.erase(owner.components_.begin() + long(i));
            break;
        }
}

void Scene::flushDestroyed() {
    // Destruction hooks may destroy more; go on until nothing is left.
    for (int round = 0; round < 100 && (!destroyQueue_.empty() || !componentQueue_.empty()); ++round) {
        // The queues are moved out, so requests made by hooks land in a fresh queue; after 100
        // rounds the rest stays queued, and hooks that keep destroying cannot hang the frame.
        auto components = std::move(componentQueue_);
        componentQueue_.clear();
        for (Component* c : components)
            if (!c->tornDown_) destroyNow(*c);
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* o : objects)
            if (!o->tornDown_) destroyNow(*o);
    }
    // Emptied only after the rounds, since the queues hold raw pointers to objects that an earlier
    // step may already have torn down.
    graveyard_.clear();
    componentGraveyard_.clear();
}

}  // namespace tr
