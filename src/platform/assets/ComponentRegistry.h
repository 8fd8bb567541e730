#pragma once
// Component types by name: how to create one, its designer fields, its handlers (methods a
// template can bind a control's event to) and its bindable events. A class describes itself once:
//     static void Describe(ComponentInfo<UserArea>& info) { info.field("tmpName", &UserArea::tmpName); }

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/assets/FieldCodec.h"
#include "platform/engine/Log.h"
#include "platform/ui/UiEvent.h"

namespace tr {

class ComponentRegistry;

struct ComponentType {
    using FieldSetter = std::function<bool(Component&, const Json&, FieldContext&)>;
    struct Handler {
        std::function<void(Component&, const HandlerArg&)> call;
        std::function<bool(const HandlerArg&)> accepts;  // can the argument be converted?
        bool takesArg = false;
    };
    using EventBinder =
        std::function<void(Component&, std::function<void(const HandlerArg&)> call, std::string label)>;

    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    std::function<Component&(GameObject&)> create;  // empty for abstract bases
    std::function<bool(const Component&)> isInstance;
    std::map<std::string, FieldSetter, std::less<>> fields;
    std::map<std::string, Handler, std::less<>> handlers;
    std::map<std::string, EventBinder, std::less<>> events;

    // These look in the base types too.
    const FieldSetter* findField(std::string_view n) const;
    const Handler* findHandler(std::string_view n) const;
    const EventBinder* findEvent(std::string_view n) const;

    const ComponentRegistry* registry = nullptr;
    const ComponentType* base() const;
};

template <class T>
class ComponentInfo {
public:
    explicit ComponentInfo(ComponentType& type) : type_(type) {}

    // Inherit the fields, handlers and events described for B (registered before T).
    template <class B>
    ComponentInfo& base() {
        static_assert(std::is_base_of_v<B, T>);
        type_.baseType = typeid(B);
        return *this;
    }

    template <class V>
    ComponentInfo& field(std::string name, V T::*member) {
        type_.fields[std::move(name)] = [member](Component& c, const Json& j, FieldContext& ctx) {
            return FieldCodec<V>::read(j, ctx, static_cast<T&>(c).*member);
        };
        return *this;
    }

    // A designer value applied through a setter.
    template <class V>
    ComponentInfo& property(std::string name, void (T::*setter)(V)) {
        using D = std::decay_t<V>;
        type_.fields[std::move(name)] = [setter](Component& c, const Json& j, FieldContext& ctx) {
            D value{};
            if (!FieldCodec<D>::read(j, ctx, value)) return false;
            (static_cast<T&>(c).*setter)(std::move(value));
            return true;
        };
        return *this;
    }

    ComponentInfo& handler(std::string name, void (T::*method)()) {
        ComponentType::Handler h;
        h.call = [method](Component& c, const HandlerArg&) { (static_cast<T&>(c).*method)(); };
        h.accepts = [](const HandlerArg&) { return true; };
        type_.handlers[std::move(name)] = std::move(h);
        return *this;
    }

    template <class A>
    ComponentInfo& handler(std::string name, void (T::*method)(A)) {
        using D = std::decay_t<A>;
        ComponentType::Handler h;
        h.takesArg = true;
        h.call = [method, label = type_.name + "." + name](Component& c, const HandlerArg& arg) {
            D value{};
            if (!ArgCodec<D>::from(arg, value)) {
                Log::warning(label + ": the argument does not fit the handler");
                return;
            }
            (static_cast<T&>(c).*method)(value);
        };
        h.accepts = [](const HandlerArg& arg) {
            D value{};
            return ArgCodec<D>::from(arg, value);
        };
        type_.handlers[std::move(name)] = std::move(h);
        return *this;
    }

    // A control event that templates bind handlers to ("onClick").
    template <class... Args>
    ComponentInfo& event(std::string name, UiEvent<Args...>& (T::*getter)()) {
        type_.events[std::move(name)] = [getter](Component& c, std::function<void(const HandlerArg&)> call,
                                                 std::string label) {
            (static_cast<T&>(c).*getter)().addListener(
                [call = std::move(call)](Args... args) { call(eventArg(args...)); }, std::move(label));
        };
        return *this;
    }
    template <class... Args>
    ComponentInfo& event(std::string name, UiEvent<Args...> T::*member) {
        type_.events[std::move(name)] = [member](Component& c, std::function<void(const HandlerArg&)> call,
                                                 std::string label) {
            (static_cast<T&>(c).*member)
                .addListener([call = std::move(call)](Args... args) { call(eventArg(args...)); },
                             std::move(label));
        };
        return *this;
    }

private:
    ComponentType& type_;
};

class ComponentRegistry {
public:
    // Registers T under `name` (its class name); runs T::Describe when T has one.
    template <class T>
    ComponentType& add(std::string name) {
        auto type = std::make_unique<ComponentType>();
        type->name = name;
        type->type = typeid(T);
        type->registry = this;
        type->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            type->create = [](GameObject& o) -> Component& { return o.addComponent<T>(); };
        ComponentInfo<T> info(*type);
        if constexpr (requires(ComponentInfo<T>& i) { T::Describe(i); }) T::Describe(info);
        ComponentType& ref = *type;
        byType_[typeid(T)] = &ref;
        byName_[std::move(name)] = std::move(type);
        return ref;
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index type) const;
    // The registered type of exactly this component's class.
    const ComponentType* typeOf(const Component& c) const;

private:
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

}  // namespace tr
