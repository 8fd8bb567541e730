// The desktop video player on the shipped clip: its size, frames that follow the clock, looping,
// stopping, and files that are no video.

#include "platform/video/FfmpegVideoPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "TempDir.h"

namespace tr {
namespace {

namespace fs = std::filesystem;

const std::string kClip = (fs::path(TR_ASSETS_SOURCE_DIR) / "Videos/Suggest/star_hop.mp4").string();

// Feeds the clock 1/60 s per call until DONE holds; false after ten seconds of real time.
template <class Done>
bool playUntil(FfmpegVideoPlayer& player, Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done(player.currentFrame(1.0 / 60))) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(FfmpegVideoPlayer, PlaysTheShippedClipFrameByFrameAndLoops) {
    FfmpegVideoPlayer player;
    ASSERT_TRUE(player.open(kClip));
    EXPECT_EQ(player.size().w, 480);
    EXPECT_EQ(player.size().h, 270);
    EXPECT_EQ(player.currentFrame(1), nullptr) << "nothing before play";
    player.play(true);
    std::shared_ptr<const Picture> first;
    ASSERT_TRUE(playUntil(player, [&](auto frame) { return (first = frame) != nullptr; }));
    EXPECT_EQ(first->w, 480);
    EXPECT_EQ(first->h, 270);
    EXPECT_TRUE(first->valid());
    // Without time passing, the frame stays the same object.
    EXPECT_EQ(player.currentFrame(0), first);
    // 96 frames a loop: a later serial is only reached by starting over.
    ASSERT_TRUE(playUntil(player, [](auto frame) { return frame && frame->serial > 150; }));
    EXPECT_TRUE(player.playing());
    player.stop();
    EXPECT_FALSE(player.playing());
    EXPECT_EQ(player.currentFrame(1), nullptr);
}

TEST(FfmpegVideoPlayer, WithoutLoopingItEndsAfterTheLastFrame) {
    FfmpegVideoPlayer player;
    ASSERT_TRUE(player.open(kClip));
    player.play(false);
    std::uint64_t last = 0;
    ASSERT_TRUE(playUntil(player, [&](auto frame) {
        if (frame) last = frame->serial;
        return !player.playing();
    }));
    EXPECT_EQ(last, 96u);
}

TEST(FfmpegVideoPlayer, FilesThatAreNoVideoDoNotOpen) {
    TempDir dir{"tr-video"};
    struct Row {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"empty.mp4", ""},
        {"text.mp4", "this is not a video"},
        {"header-only.mp4", std::string("\0\0\0\x18"
                                        "ftypmp42",
                                        12)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::ofstream(dir / row.name, std::ios::binary) << row.bytes;
        FfmpegVideoPlayer player;
        EXPECT_FALSE(player.open((dir / row.name).string()));
        player.play(true);
        EXPECT_FALSE(player.playing());
    }
    FfmpegVideoPlayer player;
    EXPECT_FALSE(player.open((dir / "missing.mp4").string()));
}

TEST(FfmpegVideoPlayer, VideosPastTheLargestSideDoNotOpenAndLargeOnesAreScaledDown) {
    struct Row {
        const char* file;
        bool opens;
        Size frame;
    } rows[] = {
        {"red-4096x16.mp4", true, {1920, 8}},
        {"red-4112x16.mp4", false, {}},
        {"red-16x4112.mp4", false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        FfmpegVideoPlayer player;
        EXPECT_EQ(player.open((fs::path(TR_TEST_DATA_DIR) / "video" / row.file).string()), row.opens);
        EXPECT_EQ(player.size(), row.frame);
        if (!row.opens) continue;
        player.play(false);
        std::shared_ptr<const Picture> frame;
        ASSERT_TRUE(
            playUntil(player, [&](std::shared_ptr<const Picture> f) { return (frame = f) != nullptr; }));
        EXPECT_EQ((Size{frame->w, frame->h}), row.frame);
        const std::uint8_t* centre = &frame->rgba[(std::size_t(frame->h / 2) * frame->w + frame->w / 2) * 4];
        EXPECT_GT(centre[0], 200) << "the frame is the clip's red";
        EXPECT_LT(centre[1], 60);
    }
}

}  // namespace
}  // namespace tr
