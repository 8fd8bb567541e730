#pragma once
// Building blocks of the games service's screens: a root canvas above the game (reference
// 1080x1920) with a dimmed backdrop that takes every touch, a centred panel, labels, buttons and
// the back key, which closes only the topmost of these screens.

#include <functional>
#include <string>

#include "platform/engine/Math.h"
#include "platform/ui/TextLayout.h"

namespace tr {

class Engine;
class GameObject;
class Text;

namespace games_ui {

inline constexpr Color kPanelColor{0.12f, 0.13f, 0.2f, 1};
inline constexpr Color kInk = Color::white();
inline constexpr Color kMutedInk{0.72f, 0.74f, 0.82f, 1};
inline constexpr Color kAccent{0.2f, 0.45f, 0.85f, 1};
inline constexpr Color kHighlight{0.96f, 0.77f, 0.19f, 1};
inline constexpr Color kRowColor{0.18f, 0.2f, 0.29f, 1};

// A new root named `name` whose canvas draws at `sortOrder`; `onBack` runs for the back key.
GameObject& overlay(Engine& engine, const std::string& name, int sortOrder, std::function<void()> onBack);
// The centred panel of an overlay, `size` canvas units, centred in what a banner strip leaves.
GameObject& panel(GameObject& overlayRoot, Vec2 size);
// A node across the parent's width less `margin` on each side, its top `top` units below the
// parent's top, `height` tall.
GameObject& row(GameObject& parent, const std::string& name, float top, float height, float margin = 60);
// A plain-text label filling `node` (names come from players: tags are shown as typed).
Text& label(GameObject& node, const std::string& text, float size, Color color,
            TextAlignment align = TextAlignment::MiddleCenter);
// A rounded button filling `node`, with its caption in a child "Label".
void button(GameObject& node, const std::string& caption, Color color, std::function<void()> onClick);

// Hides the overlay at once and destroys it at the end of the frame (it may be closing from
// inside one of its own buttons).
void close(GameObject* overlayRoot);

}  // namespace games_ui
}  // namespace tr
