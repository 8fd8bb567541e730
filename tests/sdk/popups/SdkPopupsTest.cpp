// The rate, info and force-update popups as the framework manager shows them from the real
// templates: their names, their language, and what each button press reports, opens and closes,
// in order (sound, bus event, native action, analytics label).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Text.h"
#include "sdk/core/SConstant.h"
#include "sdk/core/STrim.h"
#include "sdk/core/SdkWorld.h"
#include "sdk/popups/ForceDialog.h"
#include "sdk/popups/InfoPopup.h"
#include "sdk/popups/RatePopUp.h"

namespace InHouseSDK::test {
namespace {

using Lines = std::vector<std::string>;

// A null popup counts as not shown, so a manager's pointer can be passed unchecked. The alpha is
// compared exactly: a popup still fading at 0.9 would count as not shown.
bool shown(const SDKBasePopup* popup) {
    return popup && !popup->IsHide() && popup->CanvasGroup()->alpha() == 1;
}

class SdkPopupsTest : public ::testing::Test {
  protected:
    // The configuration goes in before the start that reads it. The journal is cleared last, so a
    // test's expected lines begin with its own first action and not with lines from the start. A
    // test may call this again for another configuration, and then has to take its popups from the
    // manager returned last.
    SManager& start(Config config = {}) {
        world.configure(config);
        SManager& sdk = world.start();
        world.step();
        journal().clear();
        return sdk;
    }
    // A missing node fails the test but yields an empty text, so the remaining checks still run
    // and report. A node that exists must carry a Text, because the component is used without a
    // check.
    std::string text(const std::string& path) const {
        tr::GameObject* node = world.node(path);
        EXPECT_NE(node, nullptr) << path;
        return node ? node->getComponent<tr::Text>()->text() : "";
    }

    SdkWorld world;
};

TEST_F(SdkPopupsTest, EachPopupSpeaksTheFrameworksLanguage) {
    const std::string rate = std::string(SConstant::NAME_SDK_RATE_POPUP) + "/Panel/";
    const std::string info = std::string(SConstant::NAME_SDK_INFO_POPUP) + "/Panel/";
    const std::string force = std::string(SConstant::NAME_SDK_FOCRE_POPUP) + "/Panel/";
    const struct {
        int applyLang;
        std::string rateText, rateYes, infoFanpage, infoPlay, forceText, forceButton;
    } cases[] = {
        {1, "If you love our game,\nplease take a moment to rate it.\nThank your support ^^", "RATE NOW",
         "FAN PAGE", "PLAY",
         "There is a newer version available\nfor download!\nPlease update the app\nby visiting the store.",
         "UPDATE NOW"},
        {0,
         "Nếu bạn yêu thích trò chơi này,\nhãy dành chút thời gian đánh giá nhé.\n"
         "Cảm ơn bạn đã ủng hộ ^^",
         "ĐÁNH GIÁ NGAY", "TRANG CỘNG ĐỒNG", "CHƠI TIẾP",
         "Đã có phiên bản mới hơn\nđể tải về!\nHãy cập nhật ứng dụng\ntrên cửa hàng.", "CẬP NHẬT NGAY"},
    };
    // Each row restarts the framework, since the language comes with the configuration. The popup
    // pointers are asserted rather than expected because the next line reads through them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.applyLang);
        SManager& sdk = start(Config{.applyLang = c.applyLang});
        sdk.RateUs(false);
        ASSERT_NE(sdk.pRate.get(), nullptr);
        EXPECT_EQ(sdk.pRate->lblRate->text(), c.rateText);
        EXPECT_EQ(text(rate + "ButtonYes/Label"), c.rateYes);
        sdk.ShowInfoPopup();
        EXPECT_EQ(text(info + "ButtonFanpage/Label"), c.infoFanpage);
        EXPECT_EQ(text(info + "ButtonPlay/Label"), c.infoPlay);
        sdk.ShowForceUpdate();
        ASSERT_NE(sdk.pForce.get(), nullptr);
        EXPECT_EQ(sdk.pForce->lblContent->text(), c.forceText);
        EXPECT_EQ(text(force + "ButtonDownload/Label"), c.forceButton);
    }
    // The constant keeps the blank before its first break ("game, \n") while the label in the
    // first row has none ("game,\n"). The blanks therefore go on the way to the label, and the
    // constant itself stays as it is.
    EXPECT_EQ(RatePopUp::kTextEN,
              std::string("If you love our game, \nplease take a moment to rate it.\nThank your support ^^"));
}

// Blanks and tabs go from both ends of each line, but the number of breaks is kept: "a\n\n b"
// still has its empty middle line, and "   \n  " shrinks to the bare break.
TEST(STrimLines, EveryLineLosesTheBlanksAroundItAndTheBreaksStay) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"one", "one"},
        {"  one \t", "one"},
        {"a \n b\n c ", "a\nb\nc"},
        {"a\n\n b", "a\n\nb"},
        {"   \n  ", "\n"},
        {"ends with a break \n", "ends with a break\n"},
        {"Hãy cập nhật ứng dụng \ntrên cửa hàng.", "Hãy cập nhật ứng dụng\ntrên cửa hàng."},
    };
    for (auto [text, tidy] : cases)
        EXPECT_EQ(STrimLines(text), tidy) << "\"" << text << "\"";
}

// The show's own label is checked and cleared first, so the four lines after the press belong to
// the press alone. Comparing the whole journal fixes their order as well as their number.
TEST_F(SdkPopupsTest, RateYesReportsOpensTheRatingPageMarksRatedAndHides) {
    SManager& sdk = start();
    sdk.RateUs(false);
    EXPECT_EQ(journal(), (Lines{"label s_rate_show"}));
    journal().clear();
    world.press(std::string(SConstant::NAME_SDK_RATE_POPUP) + "/Panel/ButtonYes");
    EXPECT_EQ(journal(), (Lines{"sound button", "clicked Rate",
                                "open market://details?id=com.partytap.taprace", "label s_rate_yes"}));
    EXPECT_TRUE(sdk.pRate->IsHide());
    EXPECT_TRUE(SDataManager::Instance()->IsDoneRatedApp());
}

// The missing "clicked" and "open" lines matter as much as the cancel label: declining tells the
// bus nothing, opens nothing and leaves the app unrated.
TEST_F(SdkPopupsTest, RateNoOnlyRecordsTheCancel) {
    SManager& sdk = start();
    sdk.RateUs(false);
    journal().clear();
    world.press(std::string(SConstant::NAME_SDK_RATE_POPUP) + "/Panel/ButtonNo");
    EXPECT_EQ(journal(), (Lines{"sound button", "label s_rate_cancel"}));
    EXPECT_TRUE(sdk.pRate->IsHide());
    EXPECT_FALSE(SDataManager::Instance()->IsDoneRatedApp());
}

// Only the depth is reset: z goes from 40 to 0 while x keeps its 5.
TEST_F(SdkPopupsTest, RateClearPutsThePopupBackAtDepthZero) {
    SManager& sdk = start();
    sdk.RateUs(false);
    RatePopUp& popup = *sdk.pRate;
    popup.rect().setLocalPosition({5, 6, 40});
    popup.Clear();
    EXPECT_EQ(popup.rect().localPosition().z, 0);
    EXPECT_EQ(popup.rect().localPosition().x, 5);
}

TEST_F(SdkPopupsTest, InfoButtonsReportAndOnlyPlayCloses) {
    SManager& sdk = start();
    sdk.ShowInfoPopup();
    // One pointer serves the whole test, because hiding does not destroy the popup: it is still
    // asked for its state after Play has closed it.
    InfoPopup* popup = sdk.pInfo.get();
    ASSERT_TRUE(shown(popup));
    EXPECT_EQ(popup->gameObject().name(), SConstant::NAME_SDK_INFO_POPUP);
    EXPECT_EQ(journal(), (Lines{"label s_info_show"}));

    const std::string panel = std::string(SConstant::NAME_SDK_INFO_POPUP) + "/Panel/";
    const struct {
        const char* button;
        const char* clicked;
        const char* label;
    } cases[] = {
        {"ButtonFanpage", "clicked Fanpage", "label s_info_fanpage"},
        {"ButtonFeedback", "clicked Feedback", "label s_info_feedback"},
        {"ButtonMore", "clicked More", "label s_info_more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        journal().clear();
        world.press(panel + c.button);
        // The size is asserted before the indexing below, which would otherwise read past the end
        // of a shorter journal.
        ASSERT_EQ(journal().size(), 4u) << "sound, press, one opened link, label";
        EXPECT_EQ(journal()[0], "sound button");
        EXPECT_EQ(journal()[1], c.clicked);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The address after "open " is left free.
        EXPECT_EQ(journal()[2].rfind("open ", 0), 0u) << journal()[2];
        EXPECT_EQ(journal()[3], c.label);
        EXPECT_TRUE(shown(popup)) << "it stays open";
    }
    journal().clear();
    world.press(panel + "ButtonPlay");
    EXPECT_EQ(journal(), (Lines{"sound button"}));
    EXPECT_TRUE(popup->IsHide());
}

TEST_F(SdkPopupsTest, AForceDialogWithoutAnAddressHidesAtOnce) {
    const struct {
        const char* name;
        // The values cover three different failures: the right type with nothing but blanks in its
        // address, an empty any, and an any holding another type.
        std::any value;
    } cases[] = {
        {"blank address", ForceUpdateModel{{}, "  \t "}},
        {"no section", std::any()},
        {"not a section", std::any(std::string("https://x.example"))},
    };
    SManager& sdk = start();
    sdk.ShowForceUpdate();
    ForceDialog* dialog = sdk.pForce.get();
    // The dialog has to be visible first, or the hiding checked in the first row would prove
    // nothing.
    ASSERT_TRUE(shown(dialog)) << "the configured address makes it stay";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal().clear();
        dialog->Show(c.value);
        EXPECT_TRUE(dialog->IsHide());
        EXPECT_EQ(journal(), (Lines{"label s_force_show"}));
        journal().clear();
        // The handler is called directly because the dialog is already hidden. A model, even with
        // a blank address, still gives the download label; without a model only the sound is left.
        // Neither case opens anything.
        dialog->OnDownloadButton();
        EXPECT_EQ(journal(), c.value.has_value() && c.value.type() == typeid(ForceUpdateModel)
                                 ? (Lines{"sound button", "label s_force_download"})
                                 : (Lines{"sound button"}));
    }
}

TEST_F(SdkPopupsTest, TheUpdateButtonOpensOnlyWebAndStoreLinks) {
    const struct {
        const char* address;
        // This is the exact address handed on, which may differ from the one given: outer blanks
        // are cut, an inner blank becomes %20, a quote becomes %22, and MARKET is lowered to
        // market.
        const char* opened;  // null: refused
    } cases[] = {
        {"https://store.taprace.example/apps/x", "https://store.taprace.example/apps/x"},
        {" http://store.taprace.example/a b ", "http://store.taprace.example/a%20b"},
        {"market://details?id=com.partytap.taprace", "market://details?id=com.partytap.taprace"},
        {"MARKET://details?id=x\"y", "market://details?id=x%22y"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"mailto:someone@taprace.example", nullptr},
        {"intent://details#Intent;end", nullptr},
        {"https://", nullptr},
        {"store.taprace.example/apps/x", nullptr},
    };
    SManager& sdk = start();
    sdk.ShowForceUpdate();
    ForceDialog* dialog = sdk.pForce.get();
    ASSERT_NE(dialog, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // Showing comes before the clearing, so the show label stays out of the expected lines.
        dialog->Show(ForceUpdateModel{{}, c.address});
        journal().clear();
        dialog->OnDownloadButton();
        // A refused address still gives the sound and the label; only the "open" line is missing.
        Lines expected{"sound button", "label s_force_download"};
        if (c.opened) expected.push_back(std::string("open ") + c.opened);
        EXPECT_EQ(journal(), expected);
    }
}

}  // namespace
}  // namespace InHouseSDK::test
