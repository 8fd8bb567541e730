/*
 * Chooses at compile time how a JSON value becomes a C++ value: the field's type selects a
 * FieldCodec specialization, whose read checks the JSON kind before it converts, and on failure
 * leaves a reason in the FieldContext and returns false. Handles and lists are built on the
 * readers of what they hold, so errors pass upward. Handler calls work in a similar way: eventArg
 * packs an event's value into a HandlerArg, and ArgCodec unpacks it into the parameter type, but a
 * mismatch there gives only false, with no reason.
 */
#pragma once
// Reading designer values from template JSON into typed fields: numbers, texts, colours, vectors,
// references to nodes and components by relative path, and lists of them.

#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace tr {

using Json = nlohmann::json;

// Where a value is read: references resolve from `node`; a failed read leaves a reason in `error`.
struct FieldContext {
    GameObject& node;
    // A successful read does not clear this, so go by the reader's return value, not by whether
    // the text is empty.
    std::string error;

    // Null comes back only with `error` set, so the pointer readers can return false without
    // adding a reason of their own.
    GameObject* findNode(const Json& value) {
        if (!value.is_string()) {
            error = "expected a node path";
            return nullptr;
        }
        GameObject* found = node.find(value.get<std::string>());
        if (!found) error = "no node at '" + value.get<std::string>() + "'";
        return found;
    }
};

// Leaves the reason for a reader's early return.
inline bool fail(FieldContext& ctx, std::string why) {
    ctx.error = std::move(why);
    return false;
}

template <class V, class Enable = void>
struct FieldCodec {
    // The condition depends on V so that it fails only when a field of an unsupported type is
    // actually described, not whenever the header is included.
    static_assert(sizeof(V) == 0, "no template reader for this field type");
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
    static bool read(const Json& j, FieldContext& ctx, V& out) {
        if (!j.is_number()) return fail(ctx, "expected a number");
        if constexpr (std::is_integral_v<V>) {
            // JSON 3.0 is stored as a floating value, so an integer field refuses it just as it
            // refuses 3.5; only 3 is accepted.
            if (!j.is_number_integer() && !j.is_number_unsigned())
                return fail(ctx, "expected a whole number");
        }
        out = j.get<V>();
        return true;
    }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    static bool read(const Json& j, FieldContext& ctx, V& out) {
        // This reader takes the enumerator's number. Names work only for fields described with a
        // name list, which do not come through here.
        if (!j.is_number_integer()) return fail(ctx, "expected a whole number");
        out = static_cast<V>(j.get<int>());
        return true;
    }
};

template <>
struct FieldCodec<bool> {
    static bool read(const Json& j, FieldContext& ctx, bool& out) {
        if (!j.is_boolean()) return fail(ctx, "expected true or false");
        out = j.get<bool>();
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool read(const Json& j, FieldContext& ctx, std::string& out) {
        if (!j.is_string()) return fail(ctx, "expected a text");
        out = j.get<std::string>();
        return true;
    }
};

template <>
struct FieldCodec<Color> {
    static bool read(const Json& j, FieldContext& ctx, Color& out) {
        if (j.is_string()) {
            auto c = Color::parse(j.get<std::string>());
            if (!c) return fail(ctx, "expected a colour like #RRGGBBAA");
            out = *c;
            return true;
        }
        if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            // The fourth channel starts at 1 so that a list of three is opaque: [1, 0.5, 0] gives
            // {1, 0.5, 0, 1}.
            float v[4] = {1, 1, 1, 1};
            for (size_t i = 0; i < j.size(); ++i) {
                if (!j[i].is_number()) return fail(ctx, "expected colour channels 0..1");
                v[i] = j[i].get<float>();
            }
            out = {v[0], v[1], v[2], v[3]};
            return true;
        }
        return fail(ctx, "expected a colour like #RRGGBBAA");
    }
};

template <size_t N>
inline bool readFloats(const Json& j, FieldContext& ctx, float (&v)[N]) {
    // The upper bound keeps the loop inside v. A shorter list leaves the caller's defaults in
    // place, so [4, 5] read as a Vec3 gives {4, 5, 0}.
    if (!j.is_array() || j.size() < 2 || j.size() > N) return fail(ctx, "expected a list of numbers");
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return fail(ctx, "expected a list of numbers");
        v[i] = j[i].get<float>();
    }
    return true;
}

template <>
struct FieldCodec<Vec2> {
    static bool read(const Json& j, FieldContext& ctx, Vec2& out) {
        float v[2] = {0, 0};
        if (!readFloats(j, ctx, v)) return false;
        out = {v[0], v[1]};
        return true;
    }
};

template <>
struct FieldCodec<Vec3> {
    static bool read(const Json& j, FieldContext& ctx, Vec3& out) {
        float v[3] = {0, 0, 0};
        if (!readFloats(j, ctx, v)) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }
};

template <>
struct FieldCodec<GameObject*> {
    static bool read(const Json& j, FieldContext& ctx, GameObject*& out) {
        // JSON null clears the reference and counts as success, unlike a path that leads nowhere,
        // which also leaves null but returns false.
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        out = ctx.findNode(j);
        return out != nullptr;
    }
};

template <class C>
struct FieldCodec<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static bool read(const Json& j, FieldContext& ctx, C*& out) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        GameObject* node = ctx.findNode(j);
        if (!node) return false;
        out = node->getComponent<C>();
        // The value is known to be a string here, since findNode has already refused anything
        // else, so get cannot throw while the message is built.
        if (!out) return fail(ctx, "node '" + j.get<std::string>() + "' has no such component");
        return true;
    }
};

template <class T>
struct FieldCodec<Handle<T>> {
    static bool read(const Json& j, FieldContext& ctx, Handle<T>& out) {
        // Read into a plain pointer first, so a failed read leaves the handle as it was.
        T* raw = nullptr;
        if (!FieldCodec<T*>::read(j, ctx, raw)) return false;
        out = Handle<T>(raw);
        return true;
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static bool read(const Json& j, FieldContext& ctx, std::vector<V>& out) {
        if (!j.is_array()) return fail(ctx, "expected a list");
        // Items are gathered aside and moved over at the end, so one bad item leaves the old list
        // untouched.
        std::vector<V> values;
        values.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            V v{};
            // The item's own reason is kept behind its index. In a list of lists this nests, as in
            // "item 1: item 0: expected a number".
            if (!FieldCodec<V>::read(j[i], ctx, v))
                return fail(ctx, "item " + std::to_string(i) + ": " + ctx.error);
            values.push_back(std::move(v));
        }
        out = std::move(values);
        return true;
    }
};

// A value bound with a handler in a template, or carried by the event that calls it.
using HandlerArg = std::variant<std::monostate, int, float, std::string, bool, GameObject*>;

// Used twice for each handler that takes a parameter: once by `accepts` to test whether an
// argument fits, and again by `call` to convert it.
template <class A, class Enable = void>
struct ArgCodec {
    static_assert(sizeof(A) == 0, "no handler argument conversion for this type");
};

template <class A>
struct ArgCodec<A, std::enable_if_t<std::is_arithmetic_v<A> && !std::is_same_v<A, bool>>> {
    static bool from(const HandlerArg& a, A& out) {
        // Looser than the field reader: a float argument of 2.7 reaches an int handler as 2. A
        // bool is not taken as a number.
        if (auto* i = std::get_if<int>(&a)) return (out = A(*i)), true;
        if (auto* f = std::get_if<float>(&a)) return (out = A(*f)), true;
        return false;
    }
};

template <>
struct ArgCodec<bool> {
    static bool from(const HandlerArg& a, bool& out) {
        if (auto* b = std::get_if<bool>(&a)) return (out = *b), true;
        return false;
    }
};

template <>
struct ArgCodec<std::string> {
    static bool from(const HandlerArg& a, std::string& out) {
        if (auto* s = std::get_if<std::string>(&a)) return (out = *s), true;
        return false;
    }
};

template <>
struct ArgCodec<GameObject*> {
    static bool from(const HandlerArg& a, GameObject*& out) {
        auto* o = std::get_if<GameObject*>(&a);
        // A null node counts as a mismatch, so a handler taking a node is not called with null.
        return o && *o && (out = *o);
    }
};

template <class C>
struct ArgCodec<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static bool from(const HandlerArg& a, C*& out) {
        auto* o = std::get_if<GameObject*>(&a);
        // Fails when the argument is no node, when the node is null, or when it lacks a C.
        return o && *o && (out = (*o)->getComponent<C>()) != nullptr;
    }
};

// An event's own value as a handler argument (a toggle's state, a slider's value).
template <class A>
HandlerArg eventArgOf(const A& a) {
    using D = std::decay_t<A>;
    // bool must be tested first because it is also an integral type; packed as an int, it would be
    // refused by ArgCodec<bool>.
    if constexpr (std::is_same_v<D, bool>)
        return a;
    else if constexpr (std::is_integral_v<D>)
        return int(a);
    else if constexpr (std::is_floating_point_v<D>)
        return float(a);
    else if constexpr (std::is_convertible_v<D, std::string>)
        return std::string(a);
    else
        return std::monostate{};
}

template <class... Args>
HandlerArg eventArg(const Args&... args) {
    // Only a single argument can be carried. With none or several the result is monostate, which
    // the ArgCodec readers refuse, while a handler without parameters ignores it and still runs.
    if constexpr (sizeof...(Args) == 1)
        return (eventArgOf(args), ...);
    else
        return std::monostate{};
}

}  // namespace tr
