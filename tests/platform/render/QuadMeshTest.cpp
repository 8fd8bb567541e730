#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/QuadMesh.h"

namespace tr {
namespace {

TEST(QuadMesh, PlainQuadIsTwoTrianglesWithTheUvRect) {
    Quad q = Quad::fromRect({10, 20, 30, 40}, Color::white());
    q.uv = {0.25f, 0.5f, 0.5f, 0.25f};
    QuadMesh mesh;
    mesh.build(q);
    ASSERT_EQ(mesh.vertices().size(), 4u);
    EXPECT_EQ(mesh.indices().size(), 6u);
    EXPECT_EQ(mesh.vertices()[0].position, (Vec2{10, 20}));
    EXPECT_EQ(mesh.vertices()[2].position, (Vec2{40, 60}));
    EXPECT_EQ(mesh.vertices()[0].uv, (Vec2{0.25f, 0.5f}));
    EXPECT_EQ(mesh.vertices()[2].uv, (Vec2{0.75f, 0.75f}));
}

TEST(QuadMesh, RoundedQuadStaysInsideItsRoundedOutline) {
    // A too-large radius is clamped to half the short side: a 40x20 pill.
    Quad q = Quad::fromRect({0, 0, 40, 20}, Color{1, 0, 0, 1});
    q.cornerRadius = 100;
    QuadMesh mesh;
    mesh.build(q);
    ASSERT_FALSE(mesh.empty());
    const float r = 10;
    for (const MeshVertex& v : mesh.vertices()) {
        float cx = std::clamp(v.position.x, r, 40 - r);
        float distance = std::hypot(v.position.x - cx, v.position.y - r);
        // Opaque vertices lie on or inside the outline, the transparent rim half a pixel out.
        EXPECT_LE(distance, v.color.a > 0 ? r + 1e-3f : r + 0.5f + 1e-3f);
        EXPECT_GE(v.uv.x, 0);
        EXPECT_LE(v.uv.x, 1);
    }
}

TEST(QuadMesh, NineSliceMapsOnlyTheCornersOntoTheMask) {
    Quad q = Quad::fromRect({0, 0, 40, 30}, Color::white());
    q.cornerRadius = 8;
    QuadMesh mesh;
    mesh.buildNineSlice(q, 8);
    // Three rows: corner, edge, corner; the band between them whole; corner, edge, corner.
    ASSERT_EQ(mesh.vertices().size(), 7u * 4);
    const float solid = 7.5f / 8;
    for (const MeshVertex& v : mesh.vertices()) {
        // Corner patches span 0..8 and 32..40 across, 0..8 and 22..30 down.
        bool nearCornerX = v.position.x <= 8.01f || v.position.x >= 31.99f;
        bool nearCornerY = v.position.y <= 8.01f || v.position.y >= 21.99f;
        if (!nearCornerX || !nearCornerY) {
            EXPECT_EQ(v.uv, (Vec2{solid, solid})) << v.position.x << "," << v.position.y;
        }
    }
    // The outermost corner of each corner patch samples the mask's empty corner.
    EXPECT_EQ(mesh.vertices()[0].uv, (Vec2{0, 0}));
    EXPECT_EQ(mesh.vertices()[0].position, (Vec2{0, 0}));
    // A pill has no middle row.
    q.cornerRadius = 15;
    mesh.buildNineSlice(q, 15);
    EXPECT_EQ(mesh.vertices().size(), 6u * 4);
}

TEST(QuadMesh, CornerMaskIsEmptyOutsideAndFullInside) {
    std::vector<std::uint8_t> mask = QuadMesh::cornerMask(16);
    ASSERT_EQ(mask.size(), 16u * 16 * 4);
    auto alpha = [&](int x, int y) { return mask[(y * 16 + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(15, 15), 255);
    EXPECT_EQ(alpha(15, 0), 255);  // along the straight edge the disc is full
    int partial = 0;
    for (int i = 0; i < 16; ++i)
        partial += alpha(i, i) > 0 && alpha(i, i) < 255;
    EXPECT_GE(partial, 1);  // the diagonal crosses a soft edge
}

TEST(QuadMesh, DegenerateQuadIsEmpty) {
    QuadMesh mesh;
    mesh.build(Quad::fromRect({5, 5, 0, 10}, Color::white()));
    EXPECT_TRUE(mesh.empty());
    Quad q = Quad::fromRect({5, 5, 10, 0}, Color::white());
    q.cornerRadius = 3;
    mesh.build(q);
    EXPECT_TRUE(mesh.empty());
}

}  // namespace
}  // namespace tr
