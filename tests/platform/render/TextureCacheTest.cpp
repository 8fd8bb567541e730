/*
 * Checks how a TextureCache turns a picture's name into a file and loads it at most once. The
 * fixture writes small files into a temporary folder and gives the cache a loader that only
 * records the path and returns a fresh id, so the recorded list shows which files were asked for
 * and in what order. The last test uses a real renderer instead, to see a file that exists but
 * cannot be decoded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HeadlessFrame.h"
#include "TempDir.h"
#include "platform/render/TextureCache.h"

namespace tr {
namespace {

namespace fs = std::filesystem;

class Pictures : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir / "Sprites");
        // The contents do not matter to the recording loader, but they make a real decode fail.
        std::ofstream(dir / "Sprites" / "Icon.png") << "not really a picture";
        std::ofstream(dir / "Sprites" / "Photo.jpg") << "x";
    }

    // The loader captures this fixture, so the cache must not outlive the test. Ids are the count
    // of loads so far, 1 for the first and 2 for the second, so a repeated load would show as a
    // new id.
    TextureCache cache() {
        return TextureCache(
            [this](const std::string& file) {
                loads.push_back(file);
                return TextureId{std::uint32_t(loads.size())};
            },
            dir.string());
    }

    TempDir dir{"tr-textures"};
    std::vector<std::string> loads;
};

TEST_F(Pictures, PathsFindTheirFiles) {
    TextureCache textures = cache();
    // A name may lack its extension, have it, or be absolute. A missing file, a folder and an
    // empty name all resolve to an empty path.
    struct Case {
        std::string path;
        fs::path expected;
    };
    for (const Case& c :
         {Case{"Sprites/Icon", dir / "Sprites/Icon.png"}, Case{"Sprites/Icon.png", dir / "Sprites/Icon.png"},
          Case{"Sprites/Photo", dir / "Sprites/Photo.jpg"},
          Case{(dir / "Sprites/Icon").string(), dir / "Sprites/Icon.png"}, Case{"Sprites/None", {}},
          Case{"Sprites", {}}, Case{"", {}}})
        EXPECT_EQ(textures.resolve(c.path), c.expected.string()) << c.path;
}

TEST_F(Pictures, EachPathLoadsOnce) {
    TextureCache textures = cache();
    TextureId icon = textures.get("Sprites/Icon");
    EXPECT_EQ(textures.get("Sprites/Icon"), icon);
    EXPECT_NE(textures.get("Sprites/Photo"), icon);
    EXPECT_EQ(loads, (std::vector<std::string>{(dir / "Sprites/Icon.png").string(),
                                               (dir / "Sprites/Photo.jpg").string()}));
}

TEST_F(Pictures, MissingFileIsReportedOnceAndNeverLoaded) {
    LogCounter errors(LogLevel::Error);
    TextureCache textures = cache();
    EXPECT_EQ(textures.get("Sprites/None"), TextureId::missing());
    EXPECT_EQ(textures.get("Sprites/None"), TextureId::missing());
    // The loader is not called for a path that resolves to nothing.
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(errors.count(), 1);
}

TEST_F(Pictures, BrokenPictureFileGivesAMissingTexture) {
    auto renderer = createHeadlessRenderer(8, 8);
    ASSERT_NE(renderer, nullptr);
    LogCounter errors(LogLevel::Error);
    TextureId broken = renderer->loadTexture((dir / "Sprites/Icon.png").string());
    EXPECT_FALSE(broken.valid());
    // The failure is remembered: the second request returns the same id, and the single logged
    // error shows the file was not reported again.
    EXPECT_EQ(renderer->loadTexture((dir / "Sprites/Icon.png").string()), broken);
    EXPECT_EQ(errors.count(), 1);
}

}  // namespace
}  // namespace tr
