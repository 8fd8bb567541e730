// The sound effects the game ships are exactly what tools/make-sounds makes, byte for byte: the
// tool is the one source of the sounds, and a run of it always gives the same files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ShippedSounds, AreWhatTheToolMakesByteForByte) {
    tr::TempDir out("tr-sounds");
    fs::path tool = fs::path(TR_TESTS_SOURCE_DIR) / ".." / "tools" / "make-sounds";
    std::string command = "python3 " + tool.string() + " --out " + out.string() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int effects = 0;
    for (const fs::directory_entry& shipped :
         fs::directory_iterator(fs::path(TR_ASSETS_SOURCE_DIR) / "Audios")) {
        std::string name = shipped.path().filename().string();
        if (!name.starts_with("sound_")) continue;
        ++effects;
        ASSERT_TRUE(fs::exists(out / name)) << name << " is not made by the tool";
        EXPECT_TRUE(bytesOf(shipped.path()) == bytesOf(out / name))
            << name << " differs from what the tool makes";
    }
    EXPECT_EQ(effects, 10) << "six effects and four tap pitches";
}

}  // namespace
