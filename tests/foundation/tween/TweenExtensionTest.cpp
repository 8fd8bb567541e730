/*
 * Plays number tweens on a text label and checks what the label shows at chosen moments and at the
 * end. The fixture makes easing linear, so halfway through the time is halfway through the range,
 * and playTo steps the engine frame by frame while collecting each text in seen. A table covers
 * the default text for each number type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/tween/TweenExtension.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace {

using InHouseSDK::TweenExtension;

class TweenExtensionTest : public ::testing::Test {
  protected:
    TweenExtensionTest() { engine.tweens().setDefaultEase(tr::Ease::Linear); }

    // Steps until the tween has played `seconds`, noting the label's text after every frame.
    void playTo(const std::shared_ptr<tr::Tween>& tween, double seconds) {
        // The limit is compared with the tween's total elapsed time, so successive calls on one
        // tween need rising values. The small margin keeps rounding in the summed frame times from
        // adding a frame.
        while (!tween->isComplete() && tween->elapsed() < seconds - 1e-9) {
            engine.step();
            seen.push_back(label.text());
        }
    }

    tr::Engine engine;
    tr::Text& label = engine.scene().create("Label").addComponent<tr::Text>();
    std::vector<std::string> seen;
};

TEST_F(TweenExtensionTest, CountingDownEndsOnTheFinalValue) {
    label.setText("99");
    auto tween = TweenExtension::DOTextInt(label, 10, 0, 2);
    playTo(tween, 1);
    EXPECT_EQ(label.text(), "5");
    playTo(tween, 2.5);
    EXPECT_TRUE(tween->isComplete());
    EXPECT_EQ(label.text(), "0");
    EXPECT_EQ(seen.front(), "10") << "the start is the initial value, not the label's text";
}

TEST_F(TweenExtensionTest, TheConverterWritesEveryValueTheLastOneIncluded) {
    auto tween = TweenExtension::DOTextInt(label, 0, 3, 1, [](int v) { return std::to_string(v) + " pts"; });
    playTo(tween, 2);
    ASSERT_FALSE(seen.empty());
    for (const std::string& text : seen)
        EXPECT_TRUE(text.ends_with(" pts")) << text;
    EXPECT_EQ(label.text(), "3 pts");
}

TEST_F(TweenExtensionTest, AHalfGoesToTheEvenNeighbour) {
    // The value equals the elapsed seconds here, so 0.5 goes to 0, 1.5 to 2 and 2.5 to 2, where
    // rounding halves up would give 1, 2 and 3. A null converter means plain digits.
    auto tween = TweenExtension::DOTextMeshInt(label, 0, 3, 3, nullptr);
    struct Moment {
        double at;
        const char* text;
    };
    for (Moment m : {Moment{0.5, "0"}, Moment{1.5, "2"}, Moment{2.5, "2"}}) {
        playTo(tween, m.at);
        EXPECT_EQ(label.text(), m.text) << "at " << m.at << " s";
    }
}

TEST_F(TweenExtensionTest, EveryLoopStartsAgainFromTheInitialValue) {
    auto tween = TweenExtension::DOTextInt(label, 4, 8, 1)->setLoops(2);
    playTo(tween, 1.2);
    // At 1.2 s the second cycle is 0.2 s old: 4 + 0.2 * 4 = 4.8, shown as 5. A cycle that carried
    // on from 8 or ran backwards would show more than 6.
    EXPECT_LT(std::stoi(label.text()), 6) << "the second cycle begins again at 4";
    playTo(tween, 3);
    EXPECT_EQ(label.text(), "8");
}

struct DefaultCase {
    // Becomes part of the test name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::shared_ptr<tr::Tween> (*make)(tr::Text&);
    const char* last;
};

class TweenExtensionDefaults : public TweenExtensionTest,
                               public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(TweenExtensionDefaults, WritePlainDecimalText) {
    auto tween = GetParam().make(label);
    playTo(tween, 2);
    EXPECT_EQ(label.text(), GetParam().last);
}

// The fractional end values are exact in binary, the long one does not fit in 32 bits, and a whole
// float is written without a decimal point.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenExtensionDefaults,
    ::testing::Values(
        DefaultCase{"Int", [](tr::Text& t) { return TweenExtension::DOTextInt(t, -3, -7, 1); }, "-7"},
        DefaultCase{"Float", [](tr::Text& t) { return TweenExtension::DOTextFloat(t, 0.f, 2.5f, 1); }, "2.5"},
        DefaultCase{"FloatWhole", [](tr::Text& t) { return TweenExtension::DOTextFloat(t, 9.f, 3.f, 1); },
                    "3"},
        DefaultCase{"Long", [](tr::Text& t) { return TweenExtension::DOTextLong(t, 0, 12345678901234LL, 1); },
                    "12345678901234"},
        DefaultCase{"Double", [](tr::Text& t) { return TweenExtension::DOTextDouble(t, 1.0, 0.125, 1); },
                    "0.125"}),
    [](const ::testing::TestParamInfo<DefaultCase>& info) { return std::string(info.param.name); });

// The test holds the tween itself, so it can still ask about it after the label is gone.
TEST_F(TweenExtensionTest, StopsQuietlyWhenTheLabelIsDestroyed) {
    auto tween = TweenExtension::DOTextInt(label, 0, 100, 2);
    engine.step(5);
    label.gameObject().destroy();
    engine.step(200);
    EXPECT_FALSE(tween->isActive());
}

}  // namespace
