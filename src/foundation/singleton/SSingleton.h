#pragma once
// The base of every manager that lives on a scene object: one instance per type, found or made on
// demand and kept across scene loads; a designer-placed copy removes itself when one already exists.
// Main thread only, like the scene it searches.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/log/SLogger.h"
#include "foundation/singleton/TypeName.h"
#include "foundation/util/DelayingComponent.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace InHouseSDK {

template <class T>
class SSingleton : public DelayingComponent {
  public:
    // Placed in a scene by the designer. Only such instances remove duplicates, move to the root,
    // stay across loads and initialise themselves when created.
    bool AlreadyCreated = false;

    // None once an instance of T has been destroyed in this engine (the app is shutting down).
    static T* Instance();
    // Goes through Instance, so it makes the instance when there is none.
    static bool HasInstance();

    bool IsInited() const { return isInited; }
    // Runs OnInited the first time, or again when forced.
    void Init(bool forceInit);

    // Lets templates set AlreadyCreated; a manager with its own Describe calls this first.
    static void Describe(tr::ComponentInfo<T>& info) {
        info.template field<bool>("AlreadyCreated", &SSingleton::AlreadyCreated);
    }

  protected:
    SSingleton() = default;

    // A subclass runs these first. After the base creation hook a removed duplicate reads
    // destroying(); the subclass then leaves its own hook at once.
    void onCreate() override;
    void onDestroy() override;
    virtual void OnInited() {}

    bool isInited = false;

  private:
    struct TypeState {
        tr::Handle<T> instance;
        int instanceId = 0;  // set until the handed-out instance's destruction hook has run
        std::uint64_t instanceSession = 0;
        bool applicationIsQuitting = false;
        std::uint64_t quittingSession = 0;  // the engine that was shutting down
        // Instances whose creation hook has run. A template makes all its components before it
        // wakes any, so counting the scene would have the first of two placed copies remove itself.
        std::vector<tr::Handle<T>> created;
    };
    static TypeState& state() {
        static TypeState s;
        return s;
    }
    static bool quitting();
    static void remember(T& instance, std::uint64_t session);
    // Hooks that move or remove an object while the engine wakes its siblings make it skip the next
    // one; waking the old parent again catches those up (already woken ones are left alone).
    static void wakeSiblings(tr::GameObject* formerParent);
};

template <class T>
T* SSingleton<T>::Instance() {
    if (quitting()) return nullptr;
    // No lock: main thread only, like the scene it searches.
    TypeState& s = state();
    if (T* live = s.instance.get()) return live;
    tr::Engine* engine = tr::Engine::currentOrNull();
    if (!engine) return nullptr;
    std::uint64_t session = engine->id();
    // Destroyed this frame, its destruction hook still to come: it counts as gone, and no new
    // one is made in its place.
    if (s.instanceId != 0 && s.instanceSession == session) return nullptr;

    if (engine->shuttingDown()) return nullptr;  // the scene is being torn down: nothing to find or make
    tr::Scene& scene = engine->scene();
    if (T* found = scene.template findObjectOfType<T>()) {
        remember(*found, session);
        if (scene.template findObjectsOfType<T>().size() <= 1)
            SLogger::Log(Channel::InHouseSDK,
                         "[Singleton] Using instance already created: " + found->gameObject().name());
        return s.instance.get();
    }
    tr::GameObject& object = scene.create(QualifiedTypeName<T>());
    T& made = object.template addComponent<T>();
    remember(made, session);
    object.keepAcrossLoads();
    return s.instance.get();
}

template <class T>
bool SSingleton<T>::HasInstance() {
    if (quitting()) return false;
    return Instance() != nullptr;
}

template <class T>
void SSingleton<T>::Init(bool forceInit) {
    if (isInited && !forceInit) return;
    isInited = true;
    OnInited();
}

template <class T>
void SSingleton<T>::onCreate() {
    std::vector<tr::Handle<T>>& created = state().created;
    std::erase_if(created, [](const tr::Handle<T>& h) { return !h; });
    bool othersExist = !created.empty();
    created.emplace_back(static_cast<T*>(this));
    if (!AlreadyCreated) return;
    tr::GameObject& object = gameObject();
    tr::GameObject* parent = object.parent();
    if (othersExist) {
        object.destroyImmediate();
        state().applicationIsQuitting = false;  // the duplicate's destruction hook has just set it
        wakeSiblings(parent);
        return;
    }
    if (parent) object.setParent(nullptr);
    object.keepAcrossLoads();
    object.setName(QualifiedTypeName<T>());
    Init(false);
    wakeSiblings(parent);
}

template <class T>
void SSingleton<T>::onDestroy() {
    TypeState& s = state();
    if (s.instanceId == instanceId()) s.instanceId = 0;
    s.applicationIsQuitting = true;
    s.quittingSession = engine().id();
}

template <class T>
bool SSingleton<T>::quitting() {
    TypeState& s = state();
    if (!s.applicationIsQuitting) return false;
    tr::Engine* engine = tr::Engine::currentOrNull();
    if (engine && engine->id() == s.quittingSession) return true;
    s.applicationIsQuitting = false;  // left by an engine that is gone: a new run starts clear
    return false;
}

template <class T>
void SSingleton<T>::remember(T& instance, std::uint64_t session) {
    TypeState& s = state();
    s.instance = &instance;
    s.instanceId = instance.instanceId();
    s.instanceSession = session;
}

template <class T>
void SSingleton<T>::wakeSiblings(tr::GameObject* formerParent) {
    if (formerParent && !formerParent->destroying()) formerParent->scene().awaken(*formerParent);
}

}  // namespace InHouseSDK
