/*
 * Builds a tree of game objects from JSON in two passes and keeps the first problem as an error
 * naming the template and node. The first pass creates objects depth-first, applies their rects
 * and creates their components, queueing each component with its JSON entry. The second walks that
 * queue to set fields and connect events, which lets them refer to objects made later in the tree.
 * Scene hooks stay suspended through both passes; the tree is then awakened, or destroyed if an
 * error was recorded. Parsed template files are cached by path and shared between builds.
 */
#include "platform/assets/Templates.h"

#include <vector>

#include "platform/engine/Scene.h"

namespace tr {

namespace {
// Depth counts every level of nodes, plain children included, but is tested only where a template
// is placed: one at depth 15 is loaded, one at depth 16 fails the build.
constexpr int kMaxNesting = 16;  // guards against templates that include themselves

// component() has already dealt with these keys in the first pass, so fill() must not look them up
// as ordinary fields.
bool isReserved(std::string_view key) {
    return key == "type" || key == "enabled";
}
}  // namespace

// The state of one instantiate call. Its helpers record a reason in `error` and return false or
// null, and their callers simply unwind, so an empty `error` at the end means success.
struct Templates::Build {
    Templates& owner;
    std::string label;  // the template being built, for errors
    std::string error;

    // A component waiting for its fields. `entry` points into the template cache or the caller's
    // JSON without copying it, so neither may be changed or cleared before the last fill()
    // returns.
    struct Pending {
        Component* component;
        const ComponentType* type;
        const Json* entry;
        std::string nodePath;
    };
    std::vector<Pending> pending;
    // node() returns null on failure, so the root is remembered here as well; instantiate() needs
    // it to destroy a partly built tree.
    GameObject* first = nullptr;  // the root, once made

    bool fail(const std::string& nodePath, const std::string& what) {
        // Later failures never replace the first one. Returning false lets callers report and
        // leave in a single statement.
        if (error.empty()) error = "template '" + label + "': node '" + nodePath + "': " + what;
        return false;
    }
    GameObject* failNode(const std::string& nodePath, const std::string& what) {
        fail(nodePath, what);
        return nullptr;
    }

    // Applies the fields one by one in the order the JSON object yields them. Those before a bad
    // field have already changed the rect, which does not matter because a failure discards the
    // whole tree.
    bool applyRect(RectTransform& r, const Json& j, const std::string& nodePath) {
        if (j.is_string() && j.get<std::string>() == "stretch") {
            r.stretchToParent();
            return true;
        }
        if (!j.is_object()) return fail(nodePath, "rect must be an object or \"stretch\"");
        FieldContext ctx{r.gameObject(), {}};
        for (auto& item : j.items()) {
            // Named references, not a structured binding: the lambda below captures `value`.
            const std::string& key = item.key();
            const Json& value = item.value();
            Vec2 v;
            bool ok = true;
            auto vec = [&] { return FieldCodec<Vec2>::read(value, ctx, v); };
            // Each branch calls its setter only if the value was read into `v`; the comma
            // expression then makes the branch yield true. setOffsets() takes both corners, so
            // offsetMin and offsetMax each pass the other corner's current value back in.
            if (key == "anchorMin")
                ok = vec() && (r.setAnchorMin(v), true);
            else if (key == "anchorMax")
                ok = vec() && (r.setAnchorMax(v), true);
            else if (key == "pivot")
                ok = vec() && (r.setPivot(v), true);
            else if (key == "pos")
                ok = vec() && (r.setAnchoredPosition(v), true);
            else if (key == "size")
                ok = vec() && (r.setSizeDelta(v), true);
            else if (key == "offsetMin")
                ok = vec() && (r.setOffsets(v, r.offsetMax()), true);
            else if (key == "offsetMax")
                ok = vec() && (r.setOffsets(r.offsetMin(), v), true);
            else if (key == "stretch") {
                // A value of false is accepted and changes nothing; it does not undo an earlier
                // stretch.
                if (value == true) r.stretchToParent();
            } else if (key == "rotation" || key == "z") {
                float f = 0;
                ok = FieldCodec<float>::read(value, ctx, f);
                if (ok && key == "rotation") r.setRotation(f);
                if (ok && key == "z") r.setLocalPosition({r.localPosition().x, r.localPosition().y, f});
            } else if (key == "scale") {
                Vec3 s{1, 1, 1};
                // A bare number scales x and y alike and leaves z at 1, so 2 becomes {2, 2, 1}.
                if (value.is_number())
                    s = {value.get<float>(), value.get<float>(), 1};
                else
                    ok = FieldCodec<Vec3>::read(value, ctx, s);
                if (ok) r.setLocalScale(s);
            } else {
                return fail(nodePath, "unknown rect field '" + key + "'");
            }
            if (!ok) return fail(nodePath, "rect field '" + key + "': " + ctx.error);
        }
        return true;
    }

    // Builds one node and, by recursion, its children. `j` is the node as written and `body`
    // supplies the components and children; they are the same object unless `j` places a template,
    // when `body` is the loaded file's root. Errors found before the object exists are reported
    // against the parent's path.
    GameObject* node(const Json& j, GameObject* parent, const std::string& parentPath, int depth) {
        if (!j.is_object()) return failNode(parentPath, "a node must be an object");
        const Json* body = &j;
        if (auto t = j.find("template"); t != j.end()) {
            if (!t->is_string()) return failNode(parentPath, "'template' must be a path");
            if (depth >= kMaxNesting) return failNode(parentPath, "templates nested too deep");
            std::string why;
            // Adding to a std::map never moves its elements, so `body` stays valid while nodes
            // further down load more templates into the cache.
            body = owner.load(t->get<std::string>(), why);
            if (!body) return failNode(parentPath, why);
        }
        // The placing node's name wins over the placed template's.
        std::string name = "Node";
        // The later source overwrites the earlier: a template named "Popup" placed by a node named
        // "Confirm" becomes "Confirm". With no name in either, "Node" remains.
        for (const Json* source : {body, &j})
            if (auto n = source->find("name"); n != source->end()) {
                if (!n->is_string()) return failNode(parentPath, "'name' must be text");
                name = n->get<std::string>();
            }
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        GameObject& o = owner.scene_.create(name, parent);
        // Parents are created before their children, so the first object made is the root.
        if (!first) first = &o;
        // A placed template's own settings first, then the placing node's overrides.
        for (const Json* source : {body, &j}) {
            if (auto a = source->find("active"); a != source->end()) {
                if (!a->is_boolean()) return failNode(path, "'active' must be true or false");
                o.setActive(a->get<bool>());
            }
            if (auto r = source->find("rect"); r != source->end())
                if (!applyRect(o.rect(), *r, path)) return nullptr;
            // Without a placed template both entries are the same node, and a second turn would
            // only apply its settings again.
            if (body == &j) break;
        }
        // Components and children are read from `body` alone, so on a placing node they would have
        // no effect; they are refused rather than silently ignored.
        if (body != &j)
            for (auto& [key, value] : j.items())
                if (key != "name" && key != "active" && key != "rect" && key != "template")
                    return failNode(path,
                                    "a placed template takes only name, active and rect, not '" + key + "'");
        for (auto& [key, value] : body->items())
            if (key != "name" && key != "active" && key != "rect" && key != "components" &&
                key != "children" && key != "template")
                return failNode(path, "unknown node field '" + key + "'");
        // Components are queued before the children are visited, so fill() later handles a
        // parent's fields ahead of its children's.
        if (auto cs = body->find("components"); cs != body->end()) {
            if (!cs->is_array()) return failNode(path, "'components' must be a list");
            for (const Json& entry : *cs)
                if (!component(o, entry, path)) return nullptr;
        }
        if (auto ch = body->find("children"); ch != body->end()) {
            if (!ch->is_array()) return failNode(path, "'children' must be a list");
            for (const Json& child : *ch)
                if (!node(child, &o, path, depth + 1)) return nullptr;
        }
        return &o;
    }

    // Finds or creates the component and sets its enabled state, then queues it. Its other keys
    // wait for fill(), because they may name nodes that do not exist yet.
    bool component(GameObject& o, const Json& entry, const std::string& path) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            return fail(path, "a component needs a \"type\"");
        std::string typeName = entry["type"].get<std::string>();
        const ComponentType* type = owner.registry_.find(typeName);
        if (!type) return fail(path, "unknown component '" + typeName + "'");
        Component* c = nullptr;
        // A RectTransform entry configures the rect the object already provides instead of
        // creating another.
        if (type->type == typeid(RectTransform)) {
            c = &o.rect();
        } else {
            if (!type->create) return fail(path, "component '" + typeName + "' cannot be created");
            c = &type->create(o);
        }
        if (auto e = entry.find("enabled"); e != entry.end()) {
            if (!e->is_boolean()) return fail(path, typeName + ".enabled must be true or false");
            c->setEnabled(e->get<bool>());
        }
        pending.push_back({c, type, &entry, path});
        return true;
    }

    // After the whole tree exists, so references may point anywhere in it.
    bool fill(const Pending& p) {
        for (auto& [key, value] : p.entry->items()) {
            if (isReserved(key)) continue;
            std::string field = p.type->name + "." + key;
            // Fields are looked up before events, so a field wins if both share a name. A key that
            // is neither fails the build.
            if (auto* setter = p.type->findField(key)) {
                FieldContext ctx{p.component->gameObject(), {}};
                if (!(*setter)(*p.component, value, ctx))
                    return fail(p.nodePath, "field '" + field + "': " + ctx.error);
            } else if (auto* binder = p.type->findEvent(key)) {
                if (!bindAll(*p.component, *binder, value, p.nodePath, field)) return false;
            } else {
                return fail(p.nodePath, "unknown field '" + field + "'");
            }
        }
        return true;
    }

    // Accepts one binding or a list of them. An empty list connects nothing and succeeds; in a
    // longer one the first bad binding ends the build.
    bool bindAll(Component& c, const ComponentType::EventBinder& binder, const Json& value,
                 const std::string& nodePath, const std::string& field) {
        if (value.is_array()) {
            for (const Json& one : value)
                if (!bind(c, binder, one, nodePath, field)) return false;
            return true;
        }
        return bind(c, binder, value, nodePath, field);
    }

    // The first live component of `type` on the target node.
    static Component* findReceiver(GameObject& target, const ComponentType& type) {
        for (auto& candidate : target.components())
            if (!candidate->destroying() && type.isInstance(*candidate)) return candidate.get();
        return nullptr;
    }

    // A binding's fixed argument: a number, a text, true/false or {"ref": path} to a node.
    bool parseArg(const Json& a, FieldContext& ctx, HandlerArg& arg, const std::string& nodePath,
                  const std::string& field) {
        // The integer tests must come before is_number(), which is true for integers too: 3
        // becomes an int, while 1.5 and 3.0 become floats.
        if (a.is_boolean())
            arg = a.get<bool>();
        else if (a.is_number_integer() || a.is_number_unsigned())
            arg = a.get<int>();
        else if (a.is_number())
            arg = a.get<float>();
        else if (a.is_string())
            arg = a.get<std::string>();
        else if (a.is_object() && a.contains("ref")) {
            GameObject* ref = ctx.findNode(a["ref"]);
            if (!ref) return fail(nodePath, field + ": arg: " + ctx.error);
            arg = ref;
        } else {
            return fail(nodePath, field + ": arg must be a number, text, true/false or {\"ref\": path}");
        }
        return true;
    }

    // Resolves the target, type, handler, receiver and argument by name while the template is
    // being built, so a wrong name fails at once and the connected event needs no lookup when it
    // fires.
    bool bind(Component& c, const ComponentType::EventBinder& binder, const Json& b,
              const std::string& nodePath, const std::string& field) {
        if (!b.is_object() || !b.contains("handler") || !b["handler"].is_string())
            return fail(nodePath, field + ": a binding needs a \"handler\" like \"Class.Method\"");
        std::string full = b["handler"].get<std::string>();
        auto dot = full.find('.');
        if (dot == std::string::npos)
            return fail(nodePath, field + ": handler '" + full + "' is not Class.Method");
        // The split is at the first dot: "Area.OnClickedItem" gives the type "Area" and the method
        // "OnClickedItem".
        std::string typeName = full.substr(0, dot), method = full.substr(dot + 1);
        FieldContext ctx{c.gameObject(), {}};
        // Without a "target", the path "." is looked up from the object that owns the event's
        // component.
        GameObject* target = ctx.findNode(b.value("target", Json(".")));
        if (!target) return fail(nodePath, field + ": target: " + ctx.error);
        const ComponentType* type = owner.registry_.find(typeName);
        if (!type) return fail(nodePath, field + ": unknown component '" + typeName + "'");
        const ComponentType::Handler* handler = type->findHandler(method);
        if (!handler) return fail(nodePath, field + ": unknown handler '" + full + "'");
        Component* receiver = findReceiver(*target, *type);
        if (!receiver) return fail(nodePath, field + ": target '" + target->name() + "' has no " + typeName);
        HandlerArg arg;
        bool hasArg = b.contains("arg");
        if (hasArg) {
            if (!parseArg(b["arg"], ctx, arg, nodePath, field)) return false;
            // Checking the fixed argument here turns a mismatch into a load error instead of a
            // surprise when the event fires.
            if (!handler->accepts(arg))
                return fail(nodePath, field + ": arg does not fit handler '" + full + "'");
        }
        connect(c, binder, handler->call, *receiver, hasArg ? &arg : nullptr, full);
        return true;
    }

    // The event calls the handler on the receiver, with the binding's argument or the event's own,
    // as long as the receiver (and a node the argument names) lives.
    static void connect(Component& c, const ComponentType::EventBinder& binder,
                        std::function<void(Component&, const HandlerArg&)> call, Component& receiver,
                        const HandlerArg* fixed, const std::string& label) {
        // The event may outlive the receiver, so the closure keeps handles and resolves them on
        // every call. `arg` still holds the raw node pointer, but there it only tells that the
        // argument is a node; the pointer passed to the handler comes from `refHandle`.
        Handle<Component> receiverHandle(&receiver);
        bool hasArg = fixed != nullptr;
        HandlerArg arg = fixed ? *fixed : HandlerArg{};
        Handle<GameObject> refHandle;
        if (auto* ref = std::get_if<GameObject*>(&arg)) refHandle = Handle<GameObject>(*ref);
        binder(
            c,
            [call = std::move(call), receiverHandle, hasArg, arg, refHandle](const HandlerArg& dynamic) {
                Component* r = receiverHandle.get();
                if (!r) return;
                if (!hasArg) return call(*r, dynamic);
                if (std::holds_alternative<GameObject*>(arg)) {
                    // If the named node is gone the call is dropped, so the handler does not
                    // receive a null or stale node.
                    if (GameObject* ref = refHandle.get()) call(*r, HandlerArg(ref));
                    return;
                }
                call(*r, arg);
            },
            label);
    }
};

const Json* Templates::load(std::string_view path, std::string& error) {
    // The map's std::less<> compares a string_view with its keys directly, so a cache hit builds
    // no temporary string.
    if (auto it = cache_.find(path); it != cache_.end()) return &it->second;
    auto text = assets_.readText(path, ".json");
    if (!text) {
        error = "template '" + std::string(path) + "' not found";
        return nullptr;
    }
    // The last argument turns exceptions off: bad JSON comes back as a discarded value. Failures
    // are not cached, so a later call reads the file again.
    Json parsed = Json::parse(*text, nullptr, false);
    if (parsed.is_discarded()) {
        error = "template '" + std::string(path) + "' is not valid JSON";
        return nullptr;
    }
    // The pointer handed out stays good until clearCache(), however many templates are added after
    // it.
    return &cache_.emplace(std::string(path), std::move(parsed)).first->second;
}

TemplateResult Templates::instantiate(std::string_view path, GameObject* parent) {
    std::string error;
    const Json* j = load(path, error);
    if (!j) {
        Log::error(error);
        return {nullptr, error};
    }
    return instantiate(*j, path, parent);
}

TemplateResult Templates::instantiate(const Json& j, std::string_view label, GameObject* parent) {
    Build build{*this, std::string(label), {}, {}};
    scene_.suspendHooks();
    GameObject* root = build.node(j, parent, "", 0);
    // A failed fill() breaks out of the loop rather than returning, so that resumeHooks() below
    // runs on failure as well.
    if (root)
        for (auto& p : build.pending)
            if (!build.fill(p)) break;
    scene_.resumeHooks();
    if (!build.error.empty()) {
        if (build.first) build.first->destroyImmediate();  // leave nothing half-built behind
        Log::error(build.error);
        return {nullptr, build.error};
    }
    // Every null return from node() records an error, so `root` cannot be null once the check
    // above has passed.
    scene_.awaken(*root);
    return {root, {}};
}

}  // namespace tr
