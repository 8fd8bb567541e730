#pragma once
// The scene as JSON, for scripted runs and end-to-end tests: every node in tree order with its
// visibility, opacity, screen rectangle, components, bound handlers and control values.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace tr {

class Engine;
class GameObject;

// Effective opacity: the group faders' product (Image/Text alpha is the node's own colour).
float effectiveAlpha(const GameObject& node);
// Active in the hierarchy and drawn with an opacity above zero.
bool isVisible(const GameObject& node);
// The node's bounding box in screen pixels (origin top left, y down).
Rect screenRect(const GameObject& node, Vec2 screen);

// Rectangles and the screen size in screen pixels; a page passes its CSS pixels per screen pixel
// and the canvas's place on the page, so a rectangle's centre is where a touch lands on the node.
nlohmann::json dumpScene(Engine& engine, float scale = 1, Vec2 offset = {});
// dumpScene as indented text and a final newline. Never throws: a text that is not valid UTF-8
// comes out with U+FFFD for each bad sequence.
std::string dumpText(Engine& engine, float scale = 1, Vec2 offset = {}, int indent = 1);

}  // namespace tr
