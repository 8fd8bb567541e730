/*
 * Builds a badge with its own layout, a picture, a component that cannot be copied and an inactive
 * child, clones it under the same parent, and compares the copy with the source piece by piece. A
 * log sink listens during the clone call to catch the warning about the component left out. The
 * source is changed only at the end, to show that the copy holds its own values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace tr {
namespace {

// Counts its hooks; has no way to copy itself.
class Probe : public Component {
  public:
    int created = 0;

  protected:
    void onCreate() override { ++created; }
};

TEST(Clone, CopiesTheTreeItsLayoutAndPicturesAndLeavesOutWhatCannotBeCopied) {
    Engine engine;
    GameObject& holder = engine.scene().create("Holder");
    GameObject& badge = engine.scene().create("Badge", &holder);
    badge.rect().setAnchors({0, 1}, {0, 1});
    badge.rect().setPivot({0, 0.5f});
    badge.rect().setSizeDelta({64, 48});
    badge.rect().setAnchoredPosition({10, -20});
    badge.rect().setRotation(15);
    badge.rect().setLocalScale(2.0f);
    Image& image = badge.addComponent<Image>();
    image.setSprite("Sprites/Badges/A");
    image.setColor({1, 0.5f, 0.25f, 0.75f});
    image.setRaycastTarget(false);
    image.setCornerRadius(6);
    image.setPreserveAspect(true);
    image.setType(Image::Type::Filled);
    image.setFillAmount(0.4f);
    badge.addComponent<Probe>();
    GameObject& shine = engine.scene().create("Shine", &badge);
    shine.setActive(false);
    shine.addComponent<Image>().setSprite("Sprites/Shine");
    // The badge and its child are switched off separately, so the checks on activeSelf show that
    // each object's own flag is copied.
    badge.setActive(false);

    std::vector<std::string> warnings;
    // Keeps warnings only, and is removed right after the clone, so the count below cannot pick up
    // lines from elsewhere in the test.
    int sink = Log::addSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warning) warnings.push_back(line);
    });
    GameObject& copy = badge.clone(&holder);
    Log::removeSink(sink);

    EXPECT_EQ(copy.name(), "Badge");
    EXPECT_EQ(copy.parent(), &holder);
    // The source is the holder's first child at index 0, and the copy is added after it.
    EXPECT_EQ(copy.siblingIndex(), 1);
    EXPECT_FALSE(copy.activeSelf());
    const RectTransform& r = copy.rect();
    EXPECT_EQ(r.anchorMin(), (Vec2{0, 1}));
    EXPECT_EQ(r.anchorMax(), (Vec2{0, 1}));
    EXPECT_EQ(r.pivot(), (Vec2{0, 0.5f}));
    EXPECT_EQ(r.sizeDelta(), (Vec2{64, 48}));
    EXPECT_EQ(r.anchoredPosition(), (Vec2{10, -20}));
    EXPECT_FLOAT_EQ(r.rotation(), 15);
    EXPECT_FLOAT_EQ(r.localScale().x, 2);

    Image* picture = copy.getComponent<Image>();
    ASSERT_NE(picture, nullptr);
    // The copy must have an Image of its own; a shared one would pass all the value checks that
    // follow.
    EXPECT_NE(picture, &image);
    EXPECT_EQ(picture->sprite(), "Sprites/Badges/A");
    EXPECT_EQ(picture->color(), image.color());
    EXPECT_FALSE(picture->raycastTarget());
    EXPECT_FLOAT_EQ(picture->cornerRadius(), 6);
    EXPECT_TRUE(picture->preserveAspect());
    EXPECT_EQ(picture->type(), Image::Type::Filled);
    EXPECT_FLOAT_EQ(picture->fillAmount(), 0.4f);

    EXPECT_EQ(copy.getComponent<Probe>(), nullptr);
    // One Probe, one warning. The text names the source by its full path, so a reader of the log
    // can find the object whose component was dropped.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Holder/Badge: Probe cannot be copied"), std::string::npos) << warnings[0];

    ASSERT_EQ(copy.childCount(), 1);
    // An inactive child is copied like any other, with its components.
    GameObject* shineCopy = copy.child(0);
    EXPECT_EQ(shineCopy->name(), "Shine");
    EXPECT_FALSE(shineCopy->activeSelf());
    EXPECT_EQ(shineCopy->getComponent<Image>()->sprite(), "Sprites/Shine");

    image.setSprite("Sprites/Badges/B");
    EXPECT_EQ(picture->sprite(), "Sprites/Badges/A") << "a copy, not a view of the source";
}

}  // namespace
}  // namespace tr
