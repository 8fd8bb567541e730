/*
 * Keeps one node's links in the scene tree: its place in the list that owns it, its flags and its
 * components. A parented object is owned by its parent's children_, a root by the scene's roots_,
 * and both lists are handled by the same code. Changes to the flag or the parent compare the
 * effective state before and after, and tell the scene when it flipped. Destruction is handed to
 * the scene.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/ui/RectTransform.h"

namespace tr {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

// An object being destroyed counts as inactive, and so does everything below it.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_ || o->destroying_) return false;
    return true;
}

void GameObject::setActive(bool on) {
    // An object being destroyed keeps its flag, so no late activation reaches the scene.
    if (active_ == on || destroying_) return;
    bool wasActive = activeInHierarchy();
    active_ = on;
    bool nowActive = activeInHierarchy();
    // Under an inactive parent both values are false: the flag is stored and the scene hears
    // nothing until the parent comes on.
    if (wasActive != nowActive) scene_->activationChanged(*this, nowActive);
}

void GameObject::keepAcrossLoads() {
    GameObject* root = this;
    while (root->parent_)
        root = root->parent_;
    // The mark sits on the current root alone, so an object later moved elsewhere follows its new
    // root's mark.
    root->keep_ = true;
}

bool GameObject::keptAcrossLoads() const {
    const GameObject* root = this;
    while (root->parent_)
        root = root->parent_;
    return root->keep_;
}

GameObject& GameObject::clone(GameObject* parent) const {
    GameObject& copy = scene_->create(name_, parent);
    // Descendants are built under this inactive copy, so their own setActive calls announce
    // nothing; the last call below switches the finished tree on at once.
    copy.setActive(false);  // no hook runs before the copy is whole
    copy.rect().copyLayoutFrom(*rect_);
    for (const auto& c : components_) {
        if (c.get() == rect_ || c->destroying_) continue;
        if (!c->cloneOnto(copy))
            Log::warning(path() + ": " + std::string(c->typeName()) +
                         " cannot be copied; the copy goes without it");
    }
    for (GameObject* child : children())
        child->clone(&copy);
    copy.setActive(active_);
    return copy;
}

// Counts objects being destroyed as well, so an index here need not match one into children().
GameObject* GameObject::child(int index) const {
    return index >= 0 && index < childCount() ? children_[size_t(index)].get() : nullptr;
}

std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    out.reserve(children_.size());
    for (auto& c : children_)
        if (!c->destroying_) out.push_back(c.get());
    return out;
}

int GameObject::siblingIndex() const {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return int(i);
    return -1;
}

void GameObject::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int from = siblingIndex();
    if (from < 0) return;
    // Ownership is held in self while the list has no entry for this object.
    auto self = std::move(list[size_t(from)]);
    list.erase(list.begin() + from);
    // The index counts after the removal: moving B to 2 in A, B, C, D leaves A, C, D, then gives
    // A, C, B, D.
    if (index < 0 || index > int(list.size())) index = int(list.size());
    list.insert(list.begin() + index, std::move(self));
}

std::unique_ptr<GameObject> GameObject::detach() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int at = siblingIndex();
    auto self = std::move(list[size_t(at)]);
    list.erase(list.begin() + at);
    parent_ = nullptr;
    return self;
}

void GameObject::setParent(GameObject* parent, int index) {
    if (parent == this || destroying_) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Has to be read before detach clears parent_, or the old ancestors would no longer count.
    bool wasActive = activeInHierarchy();
    auto self = detach();
    auto& list = parent ? parent->children_ : scene_->roots_;
    if (index < 0 || index > int(list.size())) index = int(list.size());
    list.insert(list.begin() + index, std::move(self));
    parent_ = parent;
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) scene_->activationChanged(*this, nowActive);
}

GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // An empty part is skipped, so "a//b" equals "a/b" and a leading slash changes nothing.
        // For "../x" the first turn climbs to the parent and the second looks for x there.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Climbing above a root gives null, which ends the loop and is returned.
            at = at->parent_;
            continue;
        }
        const GameObject* next = nullptr;
        for (auto& c : at->children_)
            if (!c->destroying_ && c->name_ == part) {
                next = c.get();
                break;
            }
        at = next;
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    // The first RectTransform attached stays the object's rectangle.
    if (!rect_) rect_ = dynamic_cast<RectTransform*>(&c);
    // Comes last, so that the scene sees a component that already has its owner and its place in
    // the list.
    scene_->componentAttached(c);
    return c;
}

void GameObject::destroy() {
    scene_->requestDestroy(*this);
}

void GameObject::destroyImmediate() {
    scene_->destroyNow(*this);
}

}  // namespace tr
