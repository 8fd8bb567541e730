// How the console window measures up: entries, parameter rows, recent slots and buttons a finger
// can hit, every command's name on one line at 540x960 and 1080x1920 on the desktop renderer's
// fonts, a list as tall as the open panels leave it, and side by side on a wide screen.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/SdlRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "sdk/console/CheatInputParaItem.h"
#include "sdk/console/CheatWindowLayout.h"
#include "sdk/console/PopupCheatTool.h"
#include "sdk/console/SCheatTool.h"
#include "sdk/core/SdkWorld.h"

namespace InHouseSDK {
namespace {

// The console window opened on a world of the given screen.
struct OpenConsole {
    // The asserts return from this function only, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop before using a null popup. The screen size is set before Init, so the window is built
    // for that screen, and the step after activation gives it a frame to arrange itself.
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
    // Where a node is on the screen (pixels, y up) after the frame's layout.
    tr::Rect onScreen(const tr::GameObject& node) {
        // Bounds are only as fresh as the last layout, so it is run again before each reading.
        // Without it a test could measure the window as it was before its latest change.
        world.ui->layoutCanvases();
        return node.rect().worldBounds();
    }
    tr::Rect listView() { return onScreen(popup->methodScroll->gameObject()); }
    // The name must be that of an existing command's entry, since the result of find is
    // dereferenced unchecked.
    tr::GameObject& entry(const std::string& name) { return *popup->pMethodContain->find(name); }
    // Pixels of a name's letters as the desktop renderer sets them.
    float namePixels(tr::SdlRenderer& renderer, const std::string& name) {
        tr::Text* label = entry(name).children().front()->getComponent<tr::Text>();
        tr::Rect box = onScreen(label->gameObject());
        // Pixels per canvas unit, from the label's drawn height over its height in units. The
        // layout's font size is in units, so multiplying by this gives pixels: 40 units at 0.5 are
        // 20 pixels.
        float ppu = box.h / label->gameObject().rect().size().y;
        return label->layout(renderer.fonts(), ppu).fontSize * ppu;
    }
    // Runs a command without parameters and opens the window again.
    void run(const std::string& name) {
        // The command has to be chosen before the Run button is pressed, because the button
        // carries no name of its own.
        popup->ShowDetail(name);
        popup->OnRunButton();
        popup->gameObject().setActive(true);
        world.step();
    }
    // The panels shown now: the list or the result, the command, the recent slots.
    std::vector<tr::Rect> shownPanels() {
        // The recent slots are measured by the parent of their container, which is the panel
        // around them. Panels that are inactive, themselves or through a parent, are left out, so
        // the size of the result also tells how many are open.
        std::vector<tr::Rect> out;
        for (tr::GameObject* panel : {popup->pInputMethod.get(), popup->pShowMessage.get(),
                                      popup->pDetail.get(), popup->pRecentContain->parent()})
            if (panel->activeInHierarchy()) out.push_back(onScreen(*panel));
        return out;
    }

    test::SdkWorld world;
    SCheatTool* tool = nullptr;
    PopupCheatTool* popup = nullptr;
};

// The fixture inherits the helpers for tests that need one window. Tests that go through several
// screens make an OpenConsole for each instead, so every size starts from a new world.
class CheatWindowLook : public ::testing::Test, protected OpenConsole {};

TEST_F(CheatWindowLook, EntriesAreFingerSizedAndEveryNameFitsOnOneLine) {
    ASSERT_NO_FATAL_FAILURE(open());
    // Used only for its fonts, so the text is measured as the desktop renderer would set it;
    // nothing is drawn.
    std::unique_ptr<tr::SdlRenderer> renderer = tr::createHeadlessRenderer(540, 960);
    ASSERT_NE(renderer, nullptr);
    world.ui->layoutCanvases();
    // One entry for each command. This also keeps the loop below from passing on an empty list.
    ASSERT_EQ(popup->pMethodContain->children().size(), tool->GetMethods().size());
    for (tr::GameObject* e : popup->pMethodContain->children()) {
        EXPECT_GE(e->rect().worldBounds().h, 64) << e->name() << ": pixels at 540x960";
        tr::Text* label = e->children().front()->getComponent<tr::Text>();
        // The same label is laid out at both scales, because a name that fits at one may wrap or
        // overflow at the other.
        for (float pixelsPerUnit : {0.5f, 1.0f}) {  // 540x960 and 1080x1920
            const tr::TextLayout& layout = label->layout(renderer->fonts(), pixelsPerUnit);
            EXPECT_EQ(layout.lines.size(), 1u) << e->name() << " at " << pixelsPerUnit;
            EXPECT_TRUE(layout.fits) << e->name() << " at " << pixelsPerUnit;
        }
    }
}

// Allows half a pixel on each side for rounding in the layout: an inner edge at 9.6 still counts
// as inside an outer edge at 10, one at 9.4 does not.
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
    // Inactive rows in the container are skipped, so the count below is that of the rows the open
    // command uses.
    for (tr::GameObject* row : popup->pInputContain->children())
        if (row->activeSelf()) rows.push_back(row);
    ASSERT_EQ(rows.size(), 4u);
    tr::ScrollView* scroll = popup->inputScroll.get();
    ASSERT_NE(scroll, nullptr);
    tr::Rect view = scroll->gameObject().rect().worldBounds();
    // The scroll view has to lie inside the panel itself; otherwise rows found inside the view
    // could still be drawn outside the panel.
    EXPECT_TRUE(inside(view, detail));
    for (tr::GameObject* row : rows)
        EXPECT_GE(row->rect().worldBounds().h, 64) << row->name() << ": pixels at 540x960";
    EXPECT_TRUE(inside(rows.front()->rect().worldBounds(), view));
    // The last row lies below the panel until the rows are scrolled to their end.
    EXPECT_FALSE(inside(rows.back()->rect().worldBounds(), view));
    // Scrolling to the very end must be enough to bring the last row fully into view. The layout
    // is run again so that the row's bounds include the scroll.
    scroll->setScrollPosition(scroll->maxScroll());
    world.ui->layoutCanvases();
    EXPECT_TRUE(inside(rows.back()->rect().worldBounds(), view));
}

// Pixels per canvas unit where `node` is drawn.
float pixelsPerUnit(const tr::GameObject& node) {
    // The height in pixels over the height in units: a node 128 units tall drawn 64 pixels high
    // gives 0.5. The node needs a height above zero and an up-to-date layout.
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
    // Fitting alone is not enough, as text could be made to fit by setting it very small. The size
    // the layout settled on is therefore checked in pixels too: at 2/3 of a pixel per unit, 14
    // pixels need 21 units.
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

// The mirror of inside(): rectangles must share more than half a pixel in both directions to
// count. With one panel ending at x = 100 and the next starting at 99.6 they are only touching;
// starting at 99 they overlap.
bool overlap(const tr::Rect& a, const tr::Rect& b) {
    return a.x < b.x + b.w - 0.5f && b.x < a.x + a.w - 0.5f && a.y < b.y + b.h - 0.5f &&
           b.y < a.y + a.h - 0.5f;
}

TEST(CheatWindowLayout, TheListTakesTheHeightTheOpenPanelsLeaveIt) {
    const struct {
        int width, height;
        int rows;  // whole rows of entries in view with nothing open
    } cases[] = {{540, 960, 10}, {1080, 1920, 10}, {720, 1280, 10}, {1080, 2400, 13}, {1280, 720, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        OpenConsole console;
        ASSERT_NO_FATAL_FAILURE(console.open(c.width, c.height));
        tr::Rect screen{0, 0, float(c.width), float(c.height)};
        // Any entry would do for measuring, since the list gives them one height.
        tr::Rect entry = console.onScreen(console.entry("ShowRate"));
        EXPECT_GE(entry.h, 64) << "finger-sized";
        bool wide = c.width > c.height;
        float rowUnits = wide ? console.popup->wideMethodRowHeight : console.popup->methodRowHeight;
        // An entry is drawn 12 units shorter than its row, so the row's pixels are found by
        // scaling back up. If a row were 140 units, a 64 pixel entry would stand for 64 * 140 /
        // 128 = 70 pixels.
        float row = entry.h * rowUnits / (rowUnits - 12);  // with the gap between rows
        // The cast drops the part row at the bottom, so only rows that fit whole are counted.
        EXPECT_GE(int(console.listView().h / row), c.rows);
        console.popup->ShowDetail("ExampleMethodA");
        console.world.step();
        EXPECT_GE(console.listView().h, row) << "a row of entries stays beside the open command";
        // The recent panel appears only after a command has run. A second command is then opened
        // so that list, command and recent slots all compete for the screen, the tightest case.
        console.run("DoSomeThing");  // a first recent command
        console.popup->ShowDetail("SettingFps");
        console.world.step();
        std::vector<tr::Rect> panels = console.shownPanels();
        ASSERT_EQ(panels.size(), 3u) << "list, command and recent";
        for (size_t i = 0; i < panels.size(); ++i) {
            EXPECT_TRUE(inside(panels[i], screen)) << i;
            // Starting at i + 1 compares each pair once, which is enough because overlap() gives
            // the same answer either way round: three panels make three pairs.
            for (size_t j = i + 1; j < panels.size(); ++j)
                EXPECT_FALSE(overlap(panels[i], panels[j])) << i << " and " << j;
        }
    }
}

TEST_F(CheatWindowLook, ACommandOpenedLowInTheListStaysInViewAsTheListShrinks) {
    ASSERT_NO_FATAL_FAILURE(open());
    tr::ScrollView& scroll = *popup->methodScroll;
    // At the end of the list the last entry sits near the bottom of the view, the part that is
    // lost when the list shrinks from below.
    scroll.setScrollPosition(scroll.maxScroll());
    world.step();
    tr::GameObject& last = entry("ExampleMethodD");
    tr::Rect before = listView();
    ASSERT_TRUE(inside(onScreen(last), before));
    // A real tap through the input, not a call to ShowDetail, so the entry must also be reachable
    // by a finger where it is drawn.
    world.tap(world.centreOf(last));
    ASSERT_NE(popup->curMethod, nullptr);
    world.step();
    EXPECT_LT(listView().h, before.h * 0.6f) << "the list made room for the command";
    // The scroll position has to follow the shrinking view. Were it kept as it was, the entry just
    // tapped would fall below the new bottom edge.
    EXPECT_TRUE(inside(onScreen(last), listView()));
}

TEST_F(CheatWindowLook, RecentSlotsAreAsTallAsTheEntriesAndAppearOnceACommandRan) {
    ASSERT_NO_FATAL_FAILURE(open());
    tr::GameObject* recent = popup->pRecentContain->parent();
    EXPECT_FALSE(recent->activeInHierarchy()) << "nothing has run yet: the list has the room";
    // Taken while the recent panel is hidden, to prove below that its appearance takes height from
    // the list.
    float before = listView().h;
    run("DoSomeThing");
    ASSERT_TRUE(recent->activeInHierarchy());
    EXPECT_LT(listView().h, before);
    tr::Rect slot = onScreen(*popup->pRecentContain->children().front());
    EXPECT_GE(slot.h, 64) << "pixels at 540x960";
    EXPECT_NEAR(slot.h, onScreen(entry("ShowRate")).h, 1);
    // The panel's height with a single slot, kept for comparison once more commands have run.
    float oneRow = onScreen(*recent).h;
    for (const char* name : {"ChangeFps30", "ChangeFps60", "HideFpsDisplay"})
        run(name);
    // The three commands above join DoSomeThing to make four slots. Growth by more than a slot's
    // height means a new row with its spacing, not just a little padding.
    EXPECT_GT(onScreen(*recent).h, oneRow + slot.h) << "four slots: a second row";
    for (tr::GameObject* s : popup->pRecentContain->children())
        EXPECT_TRUE(inside(onScreen(*s), onScreen(*recent))) << s->name();
}

TEST(CheatWindowLayout, OnAWideScreenTheListAndTheCommandSitSideBySideWithNamesAsLargeAsUpright) {
    const struct { int width, height; } wide[] = {{1280, 720}, {1920, 1080}};
    for (const auto& c : wide) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::unique_ptr<tr::SdlRenderer> renderer = tr::createHeadlessRenderer(c.width, c.height);
        ASSERT_NE(renderer, nullptr);
        float upright = 0;
        {
            // The inner block ends this world before the landscape one starts, so only the
            // measured size is carried over. Width and height are swapped: 1280x720 is held as
            // 720x1280.
            OpenConsole held;  // the same screen held upright
            ASSERT_NO_FATAL_FAILURE(held.open(c.height, c.width));
            upright = held.namePixels(*renderer, "ShowLanguageSystem");
        }
        OpenConsole console;
        ASSERT_NO_FATAL_FAILURE(console.open(c.width, c.height));
        // The small allowance absorbs float rounding between two separately computed scales. The
        // names may grow on the wide screen but must not shrink.
        EXPECT_GE(console.namePixels(*renderer, "ShowLanguageSystem"), upright - 0.01f);
        EXPECT_GE(console.namePixels(*renderer, "ShowLanguageSystem"), 15) << "the upright 540x960 size";
        console.popup->ShowDetail("ExampleMethodA");
        console.world.step();
        tr::Rect list = console.onScreen(*console.popup->pInputMethod);
        tr::Rect detail = console.onScreen(*console.popup->pDetail);
        EXPECT_GE(detail.x, list.x + list.w) << "the command beside the list";
        // With y up, a panel's top is y + h, so this lines up the tops even when the two panels
        // differ in height.
        EXPECT_NEAR(detail.y + detail.h, list.y + list.h, 1) << "tops in line";
        // Each panel must take over 40% of the width, 512 of 1280 pixels, so neither is squeezed
        // to a strip by the other.
        EXPECT_GT(list.w, c.width * 0.4f);
        EXPECT_GT(detail.w, c.width * 0.4f);
        console.popup->ShowDetail("SettingFps");  // the longest parameter name
        console.world.step();
        for (tr::GameObject* row : console.popup->pInputContain->children()) {
            if (!row->activeSelf()) continue;
            tr::Text& name = *row->getComponent<CheatInputParaItem>()->lblName;
            // The scale is read from each label itself, so the text is laid out at the size it is
            // really drawn.
            float ppu = console.onScreen(name.gameObject()).h / name.gameObject().rect().size().y;
            const tr::TextLayout& layout = name.layout(renderer->fonts(), ppu);
            EXPECT_EQ(layout.lines.size(), 1u) << name.text();
            EXPECT_TRUE(layout.fits) << name.text();
        }
    }
}

TEST_F(CheatWindowLook, TurningTheScreenRearrangesTheOpenWindow) {
    ASSERT_NO_FATAL_FAILURE(open(540, 960));
    popup->ShowDetail("SettingFps");
    world.step();
    // The size changes while the window and a command are open, and two frames pass for it to
    // rearrange. The window is not closed and opened again, so the new layout must come from the
    // change itself.
    world.engine->setScreenSize(1280, 720);
    world.step(2);
    tr::Rect list = onScreen(*popup->pInputMethod), detail = onScreen(*popup->pDetail);
    EXPECT_GE(detail.x, list.x + list.w);
    tr::Rect entryBox = onScreen(entry("ShowDebugButton"));
    EXPECT_TRUE(inside(entryBox, list)) << "the entries follow the list's new width";
    // Dividing by the scale turns pixels back into units: 1280 pixels on a reference 1920 wide
    // give 2/3. The result must be the wide row height less the 12 unit gap, within one unit.
    EXPECT_NEAR(entryBox.h / (2.0f / 3.0f), popup->wideMethodRowHeight - 12, 1) << "the wide rows";
    world.engine->setScreenSize(540, 960);
    world.step(2);
    // Turned back, the scale is 540 / 1080 = 0.5 and the upright row height must return, so the
    // rearrangement has to work in both directions.
    EXPECT_NEAR(onScreen(entry("ShowDebugButton")).h / 0.5f, popup->methodRowHeight - 12, 1);
    // With y up, the command's top edge may reach at most one pixel above the list's bottom edge.
    EXPECT_LT(onScreen(*popup->pDetail).y + onScreen(*popup->pDetail).h, onScreen(*popup->pInputMethod).y + 1)
        << "upright again: the command under the list";
}

}  // namespace
}  // namespace InHouseSDK
