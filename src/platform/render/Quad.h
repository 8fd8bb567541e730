#pragma once
// One filled quad as the UI toolkit hands it to the renderer: four corners already in screen pixels,
// a colour, an optional texture rectangle and an optional corner radius.

#include <array>

#include "platform/engine/Math.h"
#include "platform/render/TextureId.h"

namespace tr {

struct Quad {
    // Top-left, top-right, bottom-right, bottom-left of the shape before any rotation.
    std::array<Vec2, 4> corners{};
    Color color = Color::white();
    TextureId texture = TextureId::none();
    // The part of the texture shown, in normalised coordinates (0..1, v down).
    Rect uv{0, 0, 1, 1};
    // Rounded corners, in pixels measured along the edges; clamped to half the shorter edge.
    float cornerRadius = 0;

    constexpr bool operator==(const Quad&) const = default;

    static Quad fromRect(const Rect& r, Color color) { return fromRect(r, Affine{}, color); }
    // `local` placed on screen by `toScreen` (rotation, scale and translation).
    static Quad fromRect(const Rect& local, const Affine& toScreen, Color color) {
        Quad q;
        q.corners = {toScreen.apply({local.x, local.y}), toScreen.apply({local.x + local.w, local.y}),
                     toScreen.apply({local.x + local.w, local.y + local.h}),
                     toScreen.apply({local.x, local.y + local.h})};
        q.color = color;
        return q;
    }
};

}  // namespace tr
