// How the console window's command list measures up on the desktop renderer's fonts: entries a
// finger can hit, and every command's name on one line at 540x960 and 1080x1920.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/render/SdlRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdk/console/PopupCheatTool.h"
#include "sdk/console/SCheatTool.h"
#include "sdk/core/SdkWorld.h"

namespace InHouseSDK {
namespace {

TEST(CheatWindowLook, EntriesAreFingerSizedAndEveryNameFitsOnOneLine) {
    test::SdkWorld world;  // 540x960
    world.start();
    SCheatTool* tool = SCheatTool::Instance();
    ASSERT_NE(tool, nullptr);
    tool->Init(false);
    ASSERT_TRUE(tool->BtnCheat);
    tr::GameObject* window = tool->BtnCheat->find("PopupCheatTool");
    ASSERT_NE(window, nullptr);
    window->setActive(true);
    world.step();
    auto* popup = window->getComponent<PopupCheatTool>();
    ASSERT_NE(popup, nullptr);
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

}  // namespace
}  // namespace InHouseSDK
