/*
 * Walks the scene depth first from its roots and flattens it into one JSON array, each parent
 * ahead of its children. Boxes come from y-up world space, are flipped to y-down screen space,
 * then scaled and offset. dumpText wraps dumpScene and turns an exception into a small JSON object
 * with an error, so its caller gets text either way.
 */
#include "app/SceneDump.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace tr {
namespace {

// Keeps float noise out of the dump: 0.1f widened to double is about 0.1000000015 and comes out as
// 0.1.
double round3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

void dumpNode(Engine& engine, GameObject& node, float scale, Vec2 offset, nlohmann::json& out) {
    nlohmann::json n;
    n["path"] = node.path();
    n["name"] = node.name();
    n["active"] = node.activeInHierarchy();
    n["visible"] = isVisible(node);
    n["alpha"] = round3(effectiveAlpha(node));
    bool interactable = CanvasGroup::groupsAllowInteraction(node);
    // A Selectable's own answer replaces the one from the canvas groups.
    if (auto* s = node.getComponent<Selectable>()) interactable = s->isInteractable();
    n["interactable"] = interactable;
    Rect r = screenRect(node, engine.screenSize());
    // The offset moves the place and leaves the size alone: with scale 0.5 and offset x 10, an x
    // of 200 becomes 110 and a width of 80 becomes 40.
    n["rect"] = {round3(r.x * scale + offset.x), round3(r.y * scale + offset.y), round3(r.w * scale),
                 round3(r.h * scale)};
    nlohmann::json components = nlohmann::json::array(), handlers = nlohmann::json::array();
    for (auto& c : node.components()) {
        // A component already marked for destruction is left out together with its handlers.
        if (c->destroying()) continue;
        components.push_back(std::string(c->typeName()));
        if (auto* type = engine.components().typeOf(*c))
            for (auto& h : type->boundHandlers(*c))
                handlers.push_back(h);
    }
    n["components"] = components;
    n["handlers"] = handlers;
    if (auto* t = node.getComponent<Text>()) n["text"] = t->text();
    if (auto* g = node.getComponent<Graphic>()) n["color"] = g->color().toHex();
    if (auto* s = node.getComponent<Slider>()) n["value"] = round3(s->value());
    if (auto* t = node.getComponent<Toggle>()) n["isOn"] = t->isOn();
    out.push_back(std::move(n));
    for (GameObject* child : node.children())
        dumpNode(engine, *child, scale, offset, out);
}

// The one-shots played so far, in order: what a silent run would have been heard to play.
nlohmann::json dumpSounds(const RecordingAudio& audio) {
    // Made an array explicitly, because a default json value is null and a silent run should give
    // [].
    nlohmann::json sounds = nlohmann::json::array();
    for (const AudioEvent& e : audio.events())
        if (e.kind == AudioEventKind::OneShot)
            sounds.push_back({{"clip", e.clip}, {"volume", round3(e.volume)}});
    return sounds;
}

}  // namespace

float effectiveAlpha(const GameObject& node) {
    return CanvasGroup::groupAlpha(node);
}

bool isVisible(const GameObject& node) {
    // A node without a Graphic has passed once these checks are done, so a plain container can
    // count as visible; with one, its own colour must not be fully transparent either.
    if (!node.activeInHierarchy() || effectiveAlpha(node) <= 0 || RectMask::hidesAll(node)) return false;
    if (auto* g = node.getComponent<Graphic>()) return g->color().a > 0;
    return true;
}

Rect screenRect(const GameObject& node, Vec2 screen) {
    // World space is y up from the bottom of the screen.
    Rect box = node.rect().worldBounds();
    // The box's top edge in world space becomes its y: on a screen 960 high, a box at y 100 with
    // height 50 gets 960 - 100 - 50 = 810.
    return {box.x, screen.y - box.y - box.h, box.w, box.h};
}

nlohmann::json dumpScene(Engine& engine, float scale, Vec2 offset) {
    nlohmann::json nodes = nlohmann::json::array();
    for (GameObject* root : engine.scene().roots())
        dumpNode(engine, *root, scale, offset, nodes);
    Vec2 screen = engine.screenSize();
    nlohmann::json dump = {
        {"time", round3(float(engine.time().time()))},
        {"screen", {int(std::lround(screen.x * scale)), int(std::lround(screen.y * scale))}},
        {"nodes", std::move(nodes)}};
    // The "sounds" key exists only when the engine's audio is a RecordingAudio; a reader must
    // allow for its absence.
    if (auto* recorded = dynamic_cast<RecordingAudio*>(&engine.audio()))
        dump["sounds"] = dumpSounds(*recorded);
    return dump;
}

std::string dumpText(Engine& engine, float scale, Vec2 offset, int indent) {
    try {
        return dumpScene(engine, scale, offset)
                   .dump(indent, ' ', false, nlohmann::json::error_handler_t::replace) +
               "\n";
    } catch (const std::exception&) {
        // Only an exhausted memory gets here; the file still says what happened.
        return std::string(R"({"error": "the scene could not be dumped"})") + "\n";
    }
}

}  // namespace tr
