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

// Every class whose description is compiled into the program, added to a registry or not: a
// description nobody registers advertises fields and handlers no template can reach.
std::vector<std::type_index>& describedTypes();
struct DescribedType {
    explicit DescribedType(std::type_index type) { describedTypes().push_back(type); }
};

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
    // The handler names bound to each of a component's events, for dumps.
    std::vector<std::function<std::vector<std::string>(Component&)>> eventLabels;

    // These look in the base types too.
    const FieldSetter* findField(std::string_view n) const;
    const Handler* findHandler(std::string_view n) const;
    const EventBinder* findEvent(std::string_view n) const;
    std::vector<std::string> boundHandlers(Component& c) const;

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
        described().baseType = typeid(B);
        return *this;
    }

    // Members and methods may belong to a base class of T.
    template <class V, class B>
    ComponentInfo& field(std::string name, V B::*member) {
        static_assert(std::is_base_of_v<B, T>);
        described().fields[std::move(name)] = [member](Component& c, const Json& j, FieldContext& ctx) {
            return FieldCodec<V>::read(j, ctx, static_cast<T&>(c).*member);
        };
        return *this;
    }

    // A designer value applied through a setter.
    template <class V, class B>
    ComponentInfo& property(std::string name, void (B::*setter)(V)) {
        static_assert(std::is_base_of_v<B, T>);
        using D = std::decay_t<V>;
        described().fields[std::move(name)] = [setter](Component& c, const Json& j, FieldContext& ctx) {
            D value{};
            if (!FieldCodec<D>::read(j, ctx, value)) return false;
            (static_cast<T&>(c).*setter)(std::move(value));
            return true;
        };
        return *this;
    }

    // An enumeration written by name in templates ("alignment": "MiddleCenter").
    template <class E, class B>
    ComponentInfo& property(std::string name, void (B::*setter)(E),
                            std::vector<std::pair<std::string, E>> names) {
        static_assert(std::is_base_of_v<B, T>);
        described().fields[std::move(name)] = [setter, names = std::move(names)](Component& c, const Json& j,
                                                                                 FieldContext& ctx) {
            if (j.is_string())
                for (auto& [n, value] : names)
                    if (n == j.get<std::string>()) {
                        (static_cast<T&>(c).*setter)(value);
                        return true;
                    }
            std::string expected = "expected one of";
            for (auto& entry : names)
                expected += " " + entry.first;
            return fail(ctx, std::move(expected));
        };
        return *this;
    }

    template <class B>
    ComponentInfo& handler(std::string name, void (B::*method)()) {
        static_assert(std::is_base_of_v<B, T>);
        ComponentType::Handler h;
        h.call = [method](Component& c, const HandlerArg&) { (static_cast<T&>(c).*method)(); };
        h.accepts = [](const HandlerArg&) { return true; };
        described().handlers[std::move(name)] = std::move(h);
        return *this;
    }

    template <class A, class B>
    ComponentInfo& handler(std::string name, void (B::*method)(A)) {
        static_assert(std::is_base_of_v<B, T>);
        using D = std::decay_t<A>;
        ComponentType::Handler h;
        h.takesArg = true;
        h.call = [method, label = described().name + "." + name](Component& c, const HandlerArg& arg) {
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
        described().handlers[std::move(name)] = std::move(h);
        return *this;
    }

    // A control event that templates bind handlers to ("onClick").
    template <class B, class... Args>
    ComponentInfo& event(std::string name, UiEvent<Args...>& (B::*getter)()) {
        static_assert(std::is_base_of_v<B, T>);
        described().events[std::move(name)] =
            [getter](Component& c, std::function<void(const HandlerArg&)> call, std::string label) {
                (static_cast<T&>(c).*getter)().addListener(
                    [call = std::move(call)](Args... args) { call(eventArg(args...)); }, std::move(label));
            };
        described().eventLabels.push_back(
            [getter](Component& c) { return (static_cast<T&>(c).*getter)().labels(); });
        return *this;
    }
    template <class B, class... Args>
    ComponentInfo& event(std::string name, UiEvent<Args...> B::*member) {
        static_assert(std::is_base_of_v<B, T>);
        described().events[std::move(name)] =
            [member](Component& c, std::function<void(const HandlerArg&)> call, std::string label) {
                (static_cast<T&>(c).*member)
                    .addListener([call = std::move(call)](Args... args) { call(eventArg(args...)); },
                                 std::move(label));
            };
        described().eventLabels.push_back(
            [member](Component& c) { return (static_cast<T&>(c).*member).labels(); });
        return *this;
    }

  private:
    // Each builder goes through here, so every class with a description is listed once.
    ComponentType& described() {
        (void)&listed_;
        return type_;
    }
    static inline const DescribedType listed_{typeid(T)};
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
        if constexpr (requires(ComponentInfo<T> & i) { T::Describe(i); }) T::Describe(info);
        ComponentType& ref = *type;
        byType_[typeid(T)] = &ref;
        byName_[std::move(name)] = std::move(type);
        return ref;
    }

    // Registers T with a description written outside the class.
    template <class T, class Describe>
    ComponentType& add(std::string name, Describe&& describe) {
        ComponentType& type = add<T>(std::move(name));
        ComponentInfo<T> info(type);
        describe(info);
        return type;
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index type) const;
    // The registered type of exactly this component's class.
    const ComponentType* typeOf(const Component& c) const;

    // The described classes that were never added here, by name; warnUnregistered also logs each.
    // The composition root asks once every layer has registered.
    std::vector<std::string> unregistered() const;
    void warnUnregistered() const;

  private:
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

}  // namespace tr
