// PNG bytes from outside data become pixels only within the size cap, and a picture made at run
// time is drawn by an Image and replaced in place when its pixels change.

#include "platform/render/PictureDecoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/render/SdlRenderer.h"

namespace tr {
namespace {

// The picture has to stay 960x540, because the expected size and one of the expected messages
// below are written for it.
std::string shipped() {
    std::ifstream in(std::filesystem::path(TR_ASSETS_SOURCE_DIR) / "Textures/Suggest/bubble_pairs.png",
                     std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Overwrites the size in a copy of the file. The width sits at bytes 16 to 19, after the 8-byte
// signature and the header chunk's length and type, and the height follows it. Both are
// big-endian: 5000 becomes 00 00 13 88. The header's checksum keeps its old value, and the input
// must have at least 24 bytes.
std::string withSize(std::string png, std::uint32_t w, std::uint32_t h) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char(w >> (24 - 8 * i));
        png[20 + i] = char(h >> (24 - 8 * i));
    }
    return png;
}

TEST(PictureDecoder, DecodesAtTheRealSizeWithinTheCapOnly) {
    const std::string png = shipped();
    struct Row {
        const char* what;
        std::string bytes;
        int maxSide;
        bool decoded;
        // A part of the expected message, looked for only in rows that must fail.
        std::string error;
    } rows[] = {
        {"the shipped picture", png, kMaxPictureSide, true, ""},
        {"a smaller cap", png, 512, false, "960x540, outside 1 to 512"},
        {"a header claiming 5000 pixels", withSize(png, 5000, 10), kMaxPictureSide, false, "5000x10"},
        {"a header claiming 2^31 pixels", withSize(png, 0x80000000u, 0x80000000u), kMaxPictureSide, false,
         "outside"},
        {"a zero size", withSize(png, 0, 540), kMaxPictureSide, false, "outside"},
        {"a gif", "GIF89a" + std::string(40, '\0'), kMaxPictureSide, false, "not a PNG"},
        {"the first half of a PNG", png.substr(0, png.size() / 2), kMaxPictureSide, false,
         "cannot be decoded"},
        {"nothing", "", kMaxPictureSide, false, "not a PNG"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string error;
        std::optional<Picture> picture = decodePng(row.bytes, error, row.maxSide);
        // Stops the test on a mismatch, so the picture is read below only when there is one.
        ASSERT_EQ(picture.has_value(), row.decoded) << error;
        if (row.decoded) {
            EXPECT_EQ(picture->w, 960);
            EXPECT_EQ(picture->h, 540);
            EXPECT_TRUE(picture->valid());
        } else {
            EXPECT_NE(error.find(row.error), std::string::npos) << error;
        }
    }
}

TEST(PictureDecoder, PixelTexturesUpdateInPlaceAndAreReleased) {
    auto renderer = createHeadlessRenderer(64, 64);
    ASSERT_NE(renderer, nullptr);
    // 4x4 pixels of four bytes each, 64 bytes in all.
    std::vector<std::uint8_t> red(4 * 4 * 4), blue(4 * 4 * 4);
    for (size_t i = 0; i < red.size(); i += 4) {
        red[i] = 255, red[i + 3] = 255;
        blue[i + 2] = 255, blue[i + 3] = 255;
    }
    TextureId id = renderer->createTexture(4, 4, red);
    ASSERT_TRUE(id.valid());
    EXPECT_TRUE(renderer->updateTexture(id, 4, 4, blue));
    // 2x8 is also 16 pixels and 64 bytes, so the byte count fits and only the changed shape can be
    // the reason to refuse.
    EXPECT_FALSE(renderer->updateTexture(id, 2, 8, blue)) << "another size";
    EXPECT_FALSE(renderer->updateTexture(id, 4, 4, std::vector<std::uint8_t>(10))) << "too few bytes";
    Quad quad;
    // The quad covers the whole frame, so the pixel read at the centre comes from the texture.
    quad.corners = {Vec2{0, 0}, Vec2{64, 0}, Vec2{64, 64}, Vec2{0, 64}};
    quad.color = Color{1, 1, 1, 1};
    quad.texture = id;
    quad.uv = Rect{0, 0, 1, 1};
    renderer->beginFrame(Color{0, 0, 0, 1});
    renderer->drawQuad(quad);
    Color seen = renderer->pixelAt(32, 32);
    // Little red and much blue means the update reached the texture under the same id, and that
    // the two refused updates left it alone.
    EXPECT_LT(seen.r, 0.1f);
    EXPECT_GT(seen.b, 0.9f);
    renderer->releaseTexture(id);
    // A released id reports a width of zero.
    EXPECT_EQ(renderer->textureSize(id).w, 0);
    EXPECT_FALSE(renderer->updateTexture(id, 4, 4, blue)) << "a released texture stays dead";
}

}  // namespace
}  // namespace tr
