/*
 * Checks that the TR_ASSETS variable moves the whole assets folder, for pictures, fonts and sounds
 * alike. The fixture fills a temporary folder with files under names of its own, so whether a load
 * succeeds tells which folder was searched. The test makes a new engine, renderer and audio after
 * each change of the variable, and tries the same three loads with each set.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "TempDir.h"
#include "platform/assets/Assets.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Engine.h"
#include "platform/render/SdlRenderer.h"

namespace tr {
namespace {

namespace fs = std::filesystem;

// A moved assets folder named by TR_ASSETS, holding files the built-in folder does not have.
class MovedAssets : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir / "Textures");
        fs::create_directories(dir / "Fonts");
        fs::create_directories(dir / "Audios");
        // Copies of shipped files, so a load that fails means the wrong folder and not a bad file.
        fs::copy_file(fs::path(TR_ASSETS_SOURCE_DIR) / "Textures/Suggest/bubble_pairs.png",
                      dir / "Textures/OnlyHere.png");
        fs::copy_file(fs::path(TR_FONT_DIR) / "DejaVuSans.ttf", dir / "Fonts/OnlyHere.ttf");
        fs::copy_file(fs::path(TR_ASSETS_SOURCE_DIR) / "Audios/music_1.mp3", dir / "Audios/only_here.mp3");
    }
    // The variable belongs to the process: left set, it would send later tests to a folder that is
    // gone.
    void TearDown() override { ::unsetenv("TR_ASSETS"); }
    TempDir dir{"tr-moved-assets"};
};

TEST_F(MovedAssets, PicturesFontsAndSoundsAllComeFromTheFolderTrAssetsNames) {
    struct Case {
        const char* kind;
        std::function<bool(Renderer&, Audio&)> loads;
    };
    const Case cases[] = {
        {"picture", [](Renderer& r, Audio&) { return r.loadTexture("Textures/OnlyHere").valid(); }},
        {"font", [](Renderer& r, Audio&) { return r.fonts().font(16, false, "OnlyHere.ttf").valid(); }},
        {"sound", [](Renderer&, Audio& a) { return a.loadClip("Audios/only_here").valid(); }},
    };
    // The run without the variable has to come first, as nothing unsets it before TearDown.
    for (bool moved : {false, true}) {
        if (moved) ::setenv("TR_ASSETS", dir.path().c_str(), 1);
        Engine engine;
        // The root is the moved folder exactly when the variable is set.
        EXPECT_EQ(engine.assets().root() == dir.path(), moved);
        auto renderer = createHeadlessRenderer(32, 32);
        ASSERT_NE(renderer, nullptr);
        RecordingAudio audio;
        for (const Case& c : cases)
            EXPECT_EQ(c.loads(*renderer, audio), moved)
                << c.kind << (moved ? " with" : " without") << " TR_ASSETS";
    }
}

}  // namespace
}  // namespace tr
