#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "platform/engine/Component.h"
#include "platform/render/SdlRenderer.h"
#include "platform/ui/InputField.h"
#include "platform/ui/KeyTap.h"
#include "platform/ui/PointerRelay.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestKit.h"

namespace tr {
namespace {

// Hears the app go to the background and come back, with the frame it happened in.
class PauseJournal : public Component {
  public:
    std::vector<std::string>* lines = nullptr;

  protected:
    void onPause(bool paused) override {
        lines->push_back((paused ? "pause@" : "resume@") + std::to_string(engine().time().frameCount()));
    }
};

// A full-screen zone that writes "down@FRAME" for each touch, a key that taps it, and a script.
struct ScriptWorld {
    testing::UiWorld world;
    GameObject& zone = world.box("Zone", {0, 0, 1080, 1920});
    std::vector<std::string> lines;
    std::unique_ptr<ScriptRunner> runner;

    ScriptWorld() {
        zone.addComponent<PointerRelay>().onDown().addListener([this](const PointerEvent&) {
            lines.push_back("down@" + std::to_string(world.engine.time().frameCount()));
        });
        zone.addComponent<KeyTap>().setKey("q");
        zone.addComponent<PauseJournal>().lines = &lines;
    }
    void play(const std::string& source, double seconds) {
        ScriptParse parse = parseScript(source);
        ASSERT_TRUE(parse.error.empty()) << parse.error;
        runner = std::make_unique<ScriptRunner>(world.engine, world.ui, parse.commands);
        while (world.engine.time().realTime() < seconds - 1e-9 && !runner->finished())
            world.step();
    }
};

TEST(ScriptRunner, TapsAndKeysLandInTheFrameTheyAreDueIn) {
    // Frame 60 is the first whose run time reaches 1 s.
    struct Case {
        const char* script;
        std::vector<std::string> lines;
    } cases[] = {
        {"at 1 tap 270 480\n", {"down@60"}},
        {"at 1 down 3 10 10\nat 1.5 up 3\n", {"down@60"}},
        {"at 1 key q\n", {"down@60"}},  // the key that taps the zone, in the same frame
        {"at 0.5 key q\nat 0.5 tap 5 5\n", {"down@30", "down@30"}},
    };
    for (auto& c : cases) {
        ScriptWorld w;
        w.play(c.script, 2);
        EXPECT_EQ(w.lines, c.lines) << c.script;
    }
}

TEST(ScriptRunner, PauseAndResumeStopGameTimeWhileTheRunsClockGoesOn) {
    ScriptWorld w;
    w.play("at 1 pause\nat 3 resume\n", 4);
    EXPECT_EQ(w.lines, (std::vector<std::string>{"pause@60", "resume@180"}));
    EXPECT_FALSE(w.world.engine.appPaused());
    // Paused from frame 61 to frame 180: two of the four seconds passed in game time.
    EXPECT_NEAR(w.world.engine.time().time(), 2.0, 1e-6);
    EXPECT_NEAR(w.world.engine.time().realTime(), 4.0, 1e-6);
}

TEST(ScriptRunner, TypedTextGoesIntoTheFocusedFieldOnly) {
    ScriptWorld w;
    GameObject& node = w.world.box("Name", {0, 0, 600, 100});
    GameObject& label = w.world.engine.scene().create("Text", &node);
    auto& field = node.addComponent<InputField>();
    field.setTextComponent(&label.addComponent<Text>());
    // Typed before the field has focus, then after a touch on it; the key q types, it does not tap.
    w.play("at 0.5 type lost\nat 1 tap 50 950\nat 1.5 type Việt Nam 2\nat 1.6 key q\n", 2);
    EXPECT_EQ(field.text(), "Việt Nam 2");
    EXPECT_TRUE(field.isFocused());
}

TEST(ScriptRunner, OnlyFramesWithAScreenshotAreDrawn) {
    ScriptWorld w;
    w.world.engine.setRenderer(createHeadlessRenderer(540, 960));
    w.world.ui.setRenderer(w.world.engine.renderer());
    w.world.ui.setDrawOnDemand(true);
    auto* image = w.zone.getComponent<Image>();
    image->setColor({1, 0, 0, 1});
    std::string shot = (w.world.engine.paths().cacheDir() / "a.png").string();
    w.play("at 1 screenshot " + shot + "\n", 1.5);
    ASSERT_TRUE(w.runner->error().empty()) << w.runner->error();
    EXPECT_EQ(w.world.engine.renderer()->pixelAt(270, 480), (Color{1, 0, 0, 1}));
    image->setColor({0, 0, 1, 1});
    w.world.step(30);
    EXPECT_EQ(w.world.engine.renderer()->pixelAt(270, 480), (Color{1, 0, 0, 1})) << "no frame drawn since";
    w.world.ui.requestFrame();
    w.world.step();
    EXPECT_EQ(w.world.engine.renderer()->pixelAt(270, 480), (Color{1, 0, 0, 1}))
        << "a request is for its own frame";
    w.world.ui.ensureDrawn();
    EXPECT_EQ(w.world.engine.renderer()->pixelAt(270, 480), (Color{0, 0, 1, 1}));
}

TEST(ScriptRunner, ScreenshotsAndDumpsAreReadableAsAnyNewFileOfTheUser) {
    ScriptWorld w;
    w.world.engine.setRenderer(createHeadlessRenderer(540, 960));
    w.world.ui.setRenderer(w.world.engine.renderer());
    std::filesystem::path folder = w.world.engine.paths().cacheDir();
    mode_t old = ::umask(022);
    w.play("at 1 screenshot " + (folder / "a.png").string() + "\nat 1 dump " + (folder / "a.json").string() + "\n",
           1.5);
    ::umask(old);
    ASSERT_TRUE(w.runner->error().empty()) << w.runner->error();
    for (const char* name : {"a.png", "a.json"}) {
        struct stat info {};
        ASSERT_EQ(::stat((folder / name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mode & 0777, 0644u) << name;
    }
}

// As a window turned: the frame and the screen take the new size in the frame the resize is due
// in, so a tap of that frame already lands on the turned screen, and the screenshot has its size.
TEST(ScriptRunner, AResizeTurnsTheScreenAndTheFrameInTheFrameItIsDueIn) {
    ScriptWorld w;
    w.world.engine.setRenderer(createHeadlessRenderer(540, 960));
    w.world.ui.setRenderer(w.world.engine.renderer());
    w.world.ui.setDrawOnDemand(true);
    w.zone.rect().stretchToParent();
    w.zone.getComponent<Image>()->setColor({1, 0, 0, 1});
    std::string shot = (w.world.engine.paths().cacheDir() / "turned.png").string();
    w.play("at 1 resize 960 540\nat 1 tap 900 500\nat 1.5 screenshot " + shot +
               "\nat 1.6 resize 540 960\nat 1.6 tap 500 900\n",
           2);
    ASSERT_TRUE(w.runner->error().empty()) << w.runner->error();
    EXPECT_EQ(w.lines, (std::vector<std::string>{"down@60", "down@96"}));
    EXPECT_EQ(w.world.engine.screenSize(), (Vec2{540, 960}));
    EXPECT_EQ(w.world.engine.renderer()->size(), (Size{540, 960}));
    SDL_Surface* picture = IMG_Load(shot.c_str());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ((Size{picture->w, picture->h}), (Size{960, 540}));
    SDL_FreeSurface(picture);
}

}  // namespace
}  // namespace tr
