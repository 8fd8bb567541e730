// Pictures written through an image encoder: our own PNG writer reads back exactly, a save is all or
// nothing, and an engine writes with the encoder its composition root chose.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/ImageEncoder.h"
#include "platform/render/PictureDecoder.h"
#include "platform/render/Screenshot.h"
#include "platform/render/StoredPngEncoder.h"
#include "platform/services/ScreenCapture.h"

namespace tr {
namespace {

namespace fs = std::filesystem;

// Byte i is i * 7 + i / 5 modulo 256. The second term keeps the pattern from repeating every 256
// bytes (byte 0 is 0, byte 256 is 51), so a block or row put back in the wrong place changes the
// result.
std::vector<std::uint8_t> gradient(int w, int h) {
    std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = std::uint8_t(i * 7 + i / 5);
    return rgba;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fails whatever it is given, so a well-formed frame can still reach the caller's path for a
// failed encode.
struct FailingEncoder final : ImageEncoder {
    std::optional<std::string> encodePng(int, int, const std::vector<std::uint8_t>&,
                                         std::string& error) const override {
        error = "out of paint";
        return std::nullopt;
    }
};

// The decoder shares the check with the encoder: size and bytes must both survive. At 200x100 the
// pixels alone take 80,000 bytes, so the image data has to be split over two stored blocks.
TEST(StoredPngEncoder, ReadsBackPixelForPixel) {
    // One pixel, one stored block, and a frame larger than one block (65535 bytes) can hold.
    const std::pair<int, int> sizes[] = {{1, 1}, {3, 2}, {200, 100}};
    StoredPngEncoder encoder;
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        std::vector<std::uint8_t> rgba = gradient(w, h);
        std::string error;
        std::optional<std::string> png = encoder.encodePng(w, h, rgba, error);
        ASSERT_TRUE(png) << error;
        std::optional<Picture> back = decodePng(*png, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->w, w);
        EXPECT_EQ(back->h, h);
        EXPECT_EQ(back->rgba, rgba);
    }
}

TEST(StoredPngEncoder, RefusesBytesThatAreNotTheFrame) {
    StoredPngEncoder encoder;
    std::string error;
    // A 2x2 frame needs 2 * 2 * 4 = 16 bytes, so this buffer is one short, and the message must
    // name the length it got.
    EXPECT_FALSE(encoder.encodePng(2, 2, std::vector<std::uint8_t>(15), error));
    EXPECT_NE(error.find("15 bytes"), std::string::npos) << error;
    // Here the empty buffer does match 0 * 4 * 4 bytes, so the zero width itself has to be
    // refused.
    EXPECT_FALSE(encoder.encodePng(0, 4, {}, error));
}

class SavePng : public ::testing::Test {
  protected:
    TempDir dir{"tr-save-png"};
    std::vector<std::string> errors;
    int sink = 0;

    void SetUp() override {
        // The callback captures this fixture, so the sink must be removed in TearDown, before the
        // errors vector is destroyed.
        sink = Log::addSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors.push_back(line);
        });
    }
    void TearDown() override { Log::removeSink(sink); }
    std::vector<fs::path> files() const {
        std::vector<fs::path> out;
        std::error_code ec;
        // With an error code, a folder that cannot be opened yields an empty list instead of an
        // exception.
        for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
            if (entry.is_regular_file()) out.push_back(entry.path().filename());
        return out;
    }
};

TEST_F(SavePng, WritesTheEncodersBytesIntoANewFolder) {
    fs::path target = dir / "shots" / "frame.png";
    ASSERT_TRUE(savePng(StoredPngEncoder{}, target.string(), 2, 2, gradient(2, 2)));
    std::string error;
    // Encoding the same pixels again must give the same bytes, so the file can be compared whole.
    EXPECT_EQ(readAll(target), *StoredPngEncoder{}.encodePng(2, 2, gradient(2, 2), error));
    EXPECT_EQ(files(), std::vector<fs::path>{"frame.png"});  // no temporary file left over
    EXPECT_TRUE(errors.empty());
}

TEST_F(SavePng, AFailedSaveKeepsTheOldFileAndSaysWhy) {
    fs::path target = dir / "frame.png";
    // The temporary stream closes at the end of this statement, so the text is on disk before any
    // save runs.
    std::ofstream(target) << "the last good picture";
    struct Case {
        const ImageEncoder& encoder;
        int w, h;
        std::size_t bytes;
        std::string logged;
    };
    // The cases hold references to these two encoders, which therefore have to outlive the array.
    const FailingEncoder failing;
    const StoredPngEncoder own;
    // The first case passes a full 16-byte frame, so only the encoder can fail. The second is 4
    // bytes short of 16, and the third has a matching length but no pixels.
    const Case cases[] = {
        {failing, 2, 2, 16, "cannot encode the frame: out of paint"},
        {own, 2, 2, 12, "no frame to save"},
        {own, 0, 0, 0, "no frame to save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // Each case must log exactly one error of its own, so those of the previous case are
        // dropped.
        errors.clear();
        EXPECT_FALSE(savePng(c.encoder, target.string(), c.w, c.h, std::vector<std::uint8_t>(c.bytes)));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
        EXPECT_EQ(readAll(target), "the last good picture");
        EXPECT_EQ(files(), std::vector<fs::path>{"frame.png"});
    }
}

TEST(ScreenCaptureEncoder, TheEnginesOwnUnlessItsRootChoseOne) {
    Engine engine;
    // The pointer form of dynamic_cast gives null for another type, so this checks which encoder
    // is used by default.
    EXPECT_NE(dynamic_cast<const StoredPngEncoder*>(&ScreenCapture::encoder(engine)), nullptr);
    // The service container takes ownership, and the returned pointer lets the next line check for
    // this very object, not merely its type.
    const ImageEncoder* chosen = engine.services().set<ImageEncoder>(std::make_unique<FailingEncoder>());
    EXPECT_EQ(&ScreenCapture::encoder(engine), chosen);
}

}  // namespace
}  // namespace tr
