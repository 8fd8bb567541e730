// How the console window measures up: entries, parameter rows and buttons a finger can hit, and
// every command's name on one line at 540x960 and 1080x1920 on the desktop renderer's fonts.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/SdlRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "sdk/console/PopupCheatTool.h"
#include "sdk/console/SCheatTool.h"
#include "sdk/core/SdkWorld.h"

namespace InHouseSDK {
namespace {

// The console window opened on a world of the given screen.
class CheatWindowLook : public ::testing::Test {
  protected:
    void open(int width = 540, int height = 960) {
        world.start();
        world.engine->setScreenSize(width, height);
        tool = SCheatTool::Instance();
        ASSERT_NE(tool, nullptr);
        tool->Init(false);
        ASSERT_TRUE(tool->BtnCheat);
        tr::GameObject* window = tool->BtnCheat->find("PopupCheatTool");
        ASSERT_NE(window, nullptr);
        window->setActive(true);
        world.step();
        popup = window->getComponent<PopupCheatTool>();
        ASSERT_NE(popup, nullptr);
    }

    test::SdkWorld world;
    SCheatTool* tool = nullptr;
    PopupCheatTool* popup = nullptr;
};

TEST_F(CheatWindowLook, EntriesAreFingerSizedAndEveryNameFitsOnOneLine) {
    ASSERT_NO_FATAL_FAILURE(open());
    std::unique_ptr<tr::SdlRenderer> renderer = tr::createHeadlessRenderer(540, 960);
    ASSERT_NE(renderer, nullptr);
    world.ui->layoutCanvases();
    ASSERT_EQ(popup->pMethodContain->children().size(), tool->GetMethods().size());
    for (tr::GameObject* e : popup->pMethodContain->children()) {
        EXPECT_GE(e->rect().worldBounds().h, 64) << e->name() << ": pixels at 540x960";
        tr::Text* label = e->children().front()->getComponent<tr::Text>();
        for (float pixelsPerUnit : {0.5f, 1.0f}) {  // 540x960 and 1080x1920
            const tr::TextLayout& layout = label->layout(renderer->fonts(), pixelsPerUnit);
            EXPECT_EQ(layout.lines.size(), 1u) << e->name() << " at " << pixelsPerUnit;
            EXPECT_TRUE(layout.fits) << e->name() << " at " << pixelsPerUnit;
        }
    }
}

bool inside(const tr::Rect& inner, const tr::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.w <= outer.x + outer.w + 0.5f && inner.y + inner.h <= outer.y + outer.h + 0.5f;
}

TEST_F(CheatWindowLook, ParameterRowsAndButtonsAreFingerSizedAndEveryRowCanBeReached) {
    ASSERT_NO_FATAL_FAILURE(open());
    popup->ShowDetail("ExampleMethodA");  // the command with the most parameters
    world.ui->layoutCanvases();
    tr::Rect detail = popup->pDetail->rect().worldBounds();
    for (tr::Button* b : {popup->buttonRun.get(), popup->buttonClear.get(), popup->buttonQuit.get()}) {
        ASSERT_NE(b, nullptr);
        EXPECT_GE(b->gameObject().rect().worldBounds().h, 64)
            << b->gameObject().name() << ": pixels at 540x960";
    }
    EXPECT_TRUE(inside(popup->buttonRun->gameObject().rect().worldBounds(), detail));
    std::vector<tr::GameObject*> rows;
    for (tr::GameObject* row : popup->pInputContain->children())
        if (row->activeSelf()) rows.push_back(row);
    ASSERT_EQ(rows.size(), 4u);
    tr::ScrollView* scroll = popup->inputScroll.get();
    ASSERT_NE(scroll, nullptr);
    tr::Rect view = scroll->gameObject().rect().worldBounds();
    EXPECT_TRUE(inside(view, detail));
    for (tr::GameObject* row : rows)
        EXPECT_GE(row->rect().worldBounds().h, 64) << row->name() << ": pixels at 540x960";
    EXPECT_TRUE(inside(rows.front()->rect().worldBounds(), view));
    // The last row lies below the panel until the rows are scrolled to their end.
    EXPECT_FALSE(inside(rows.back()->rect().worldBounds(), view));
    scroll->setScrollPosition(scroll->maxScroll());
    world.ui->layoutCanvases();
    EXPECT_TRUE(inside(rows.back()->rect().worldBounds(), view));
}

// Pixels per canvas unit where `node` is drawn.
float pixelsPerUnit(const tr::GameObject& node) {
    return node.rect().worldBounds().h / node.rect().size().y;
}

TEST_F(CheatWindowLook, TheSignatureAndTheLogAreReadableInLandscape) {
    ASSERT_NO_FATAL_FAILURE(open(1280, 720));
    popup->ShowDetail("ExampleMethodA");  // the longest signature
    tool->ShowDebugButton();
    world.step();
    world.ui->layoutCanvases();
    std::unique_ptr<tr::SdlRenderer> renderer = tr::createHeadlessRenderer(1280, 720);
    ASSERT_NE(renderer, nullptr);

    tr::Text* signature = popup->lblDetail.get();
    ASSERT_NE(signature, nullptr);
    float ppu = pixelsPerUnit(signature->gameObject());
    const tr::TextLayout& layout = signature->layout(renderer->fonts(), ppu);
    EXPECT_TRUE(layout.fits);
    EXPECT_GE(layout.fontSize * ppu, 14) << "signature pixels";

    ASSERT_TRUE(tool->BtnLogger);
    tr::Text* log = tool->BtnLogger->getComponentInChildren<tr::Text>();
    ASSERT_NE(log, nullptr);
    EXPECT_GE(log->fontSize() * pixelsPerUnit(log->gameObject()), 14) << "log pixels";
    // It stays a band across the top, leaving the game below to play.
    EXPECT_LE(log->gameObject().rect().worldBounds().h, 720 / 3.0f);
}

}  // namespace
}  // namespace InHouseSDK
