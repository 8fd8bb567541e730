#include "platform/render/QuadMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tr {
namespace {

// Half the width of the soft rim around a rounded quad, in pixels.
constexpr float kRim = 0.5f;
constexpr int kMinArcSegments = 3;
constexpr int kMaxArcSegments = 48;
// Roughly one arc segment per this many pixels of radius keeps the chord error well under a pixel.
constexpr float kPixelsPerSegment = 2.5f;

float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Maps a point of the quad's own (width x height) frame onto its corners.
struct QuadFrame {
    const Quad& quad;
    float width, height;

    Vec2 toScreen(float x, float y) const {
        float s = x / width, t = y / height;
        const auto& p = quad.corners;
        return p[0] * ((1 - s) * (1 - t)) + p[1] * (s * (1 - t)) + p[2] * (s * t) + p[3] * ((1 - s) * t);
    }
    Vec2 toUv(float x, float y) const {
        float s = std::clamp(x / width, 0.0f, 1.0f), t = std::clamp(y / height, 0.0f, 1.0f);
        return {quad.uv.x + s * quad.uv.w, quad.uv.y + t * quad.uv.h};
    }
};

}  // namespace

float QuadMesh::effectiveRadius(const Quad& quad) {
    float width = length(quad.corners[1] - quad.corners[0]);
    float height = length(quad.corners[3] - quad.corners[0]);
    return std::max(0.0f, std::min({quad.cornerRadius, width * 0.5f, height * 0.5f}));
}

void QuadMesh::build(const Quad& quad) {
    vertices_.clear();
    indices_.clear();
    float width = length(quad.corners[1] - quad.corners[0]);
    float height = length(quad.corners[3] - quad.corners[0]);
    if (!(width > 0) || !(height > 0)) return;
    float radius = effectiveRadius(quad);
    if (radius > 0)
        buildRounded(quad, width, height, radius);
    else
        buildPlain(quad);
}

void QuadMesh::buildNineSlice(const Quad& quad, int maskRadius) {
    vertices_.clear();
    indices_.clear();
    float width = length(quad.corners[1] - quad.corners[0]);
    float height = length(quad.corners[3] - quad.corners[0]);
    if (!(width > 0) || !(height > 0) || maskRadius < 1) return;
    QuadFrame frame{quad, width, height};
    float r = effectiveRadius(quad);
    const float xs[4] = {0, r, width - r, width};
    const float ys[4] = {0, r, height - r, height};
    // Across a corner patch the mask runs from its outer edge (0) to the disc centre (1); the
    // straight patches all sample the one fully covered texel.
    const float solid = (float(maskRadius) - 0.5f) / float(maskRadius);
    const float from[3] = {0, solid, 1}, to[3] = {1, solid, 0};
    auto patch = [&](float x0, float x1, float y0, float y1, float u0, float u1, float v0, float v1) {
        int base = int(vertices_.size());
        vertices_.push_back({frame.toScreen(x0, y0), quad.color, {u0, v0}});
        vertices_.push_back({frame.toScreen(x1, y0), quad.color, {u1, v0}});
        vertices_.push_back({frame.toScreen(x1, y1), quad.color, {u1, v1}});
        vertices_.push_back({frame.toScreen(x0, y1), quad.color, {u0, v1}});
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    for (int j = 0; j < 3; ++j) {
        if (!(ys[j + 1] > ys[j])) continue;
        if (j == 1) {
            // The band between the corners is one solid patch from edge to edge: drawn as three,
            // a software frame walks the same rows three times.
            patch(0, width, ys[1], ys[2], solid, solid, solid, solid);
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            if (!(xs[i + 1] > xs[i])) continue;
            bool corner = i != 1;
            patch(xs[i], xs[i + 1], ys[j], ys[j + 1], corner ? from[i] : solid, corner ? to[i] : solid,
                  corner ? from[j] : solid, corner ? to[j] : solid);
        }
    }
}

std::vector<std::uint8_t> QuadMesh::cornerMask(int maskRadius) {
    int n = std::max(maskRadius, 1);
    std::vector<std::uint8_t> texels(std::size_t(n) * n * 4, 255);
    // Coverage by 4x4 samples per texel.
    constexpr int kSamples = 4;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    float px = float(x) + (float(sx) + 0.5f) / kSamples - float(n);
                    float py = float(y) + (float(sy) + 0.5f) / kSamples - float(n);
                    if (px * px + py * py <= float(n) * float(n)) ++inside;
                }
            texels[(std::size_t(y) * n + x) * 4 + 3] = std::uint8_t(inside * 255 / (kSamples * kSamples));
        }
    return texels;
}

void QuadMesh::buildPlain(const Quad& quad) {
    const Rect& uv = quad.uv;
    Vec2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({quad.corners[i], quad.color, uvs[i]});
    indices_ = {0, 1, 2, 0, 2, 3};
}

void QuadMesh::buildRounded(const Quad& quad, float width, float height, float radius) {
    QuadFrame frame{quad, width, height};
    int segments = std::clamp(int(std::ceil(radius / kPixelsPerSegment)), kMinArcSegments, kMaxArcSegments);
    float inner = std::max(radius - kRim, 0.0f);
    float outer = radius + kRim;

    // Corner centres clockwise from the top-left, each with the angle its arc starts at (y down).
    struct Corner {
        float cx, cy, start;
    };
    const Corner corners[4] = {{radius, radius, std::numbers::pi_v<float>},
                               {width - radius, radius, 1.5f * std::numbers::pi_v<float>},
                               {width - radius, height - radius, 0.0f},
                               {radius, height - radius, 0.5f * std::numbers::pi_v<float>}};

    Color rimColor = quad.color.withAlpha(0);
    vertices_.push_back(
        {frame.toScreen(width * 0.5f, height * 0.5f), quad.color, frame.toUv(width * 0.5f, height * 0.5f)});
    // Inner ring (full colour) and outer ring (transparent) alternate: 1 + 2k and 2 + 2k.
    for (const Corner& c : corners) {
        for (int i = 0; i <= segments; ++i) {
            float angle = c.start + 0.5f * std::numbers::pi_v<float> * float(i) / float(segments);
            float cs = std::cos(angle), sn = std::sin(angle);
            float ix = c.cx + cs * inner, iy = c.cy + sn * inner;
            float ox = c.cx + cs * outer, oy = c.cy + sn * outer;
            // The rim's texture coordinates stay on the edge so a textured quad does not smear.
            vertices_.push_back({frame.toScreen(ix, iy), quad.color, frame.toUv(ix, iy)});
            vertices_.push_back({frame.toScreen(ox, oy), rimColor, frame.toUv(ix, iy)});
        }
    }
    int ring = int(vertices_.size() - 1) / 2;
    for (int k = 0; k < ring; ++k) {
        int next = (k + 1) % ring;
        int in0 = 1 + 2 * k, out0 = 2 + 2 * k, in1 = 1 + 2 * next, out1 = 2 + 2 * next;
        indices_.insert(indices_.end(), {0, in0, in1});
        indices_.insert(indices_.end(), {in0, out0, out1, in0, out1, in1});
    }
}

}  // namespace tr
