#pragma once
// The triangles that draw one Quad, backend-neutral. A plain quad is two triangles. A plain-colour
// rounded quad is four corner patches over an antialiased corner mask texture, which stays smooth
// even where vertices land on whole pixels (the software renderer), and solid patches between them;
// a textured rounded quad is a fan with a one-pixel soft rim.

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Quad.h"

namespace tr {

struct MeshVertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

class QuadMesh {
  public:
    // The corner radius `quad` is drawn with: its own, clamped to half the shorter edge.
    static float effectiveRadius(const Quad& quad);

    // Replaces the mesh with the plain quad or, if it has a radius, the fan with its soft rim.
    // A degenerate quad gives an empty mesh.
    void build(const Quad& quad);
    // Replaces the mesh with the patches of a rounded quad drawn over cornerMask(maskRadius): three
    // across the top, one band between the corners, three across the bottom.
    void buildNineSlice(const Quad& quad, int maskRadius);

    // White RGBA texels, maskRadius x maskRadius: the coverage of a disc of that radius centred on
    // the bottom-right corner, i.e. a top-left rounded corner.
    static std::vector<std::uint8_t> cornerMask(int maskRadius);

    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    bool empty() const { return indices_.empty(); }

  private:
    void buildPlain(const Quad& quad);
    void buildRounded(const Quad& quad, float width, float height, float radius);

    std::vector<MeshVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace tr
