// The row closes up around hidden children and shares its width among the shown ones, whatever
// anchor and pivot a child hangs from.

#include "platform/ui/RowLayout.h"

#include <gtest/gtest.h>

#include <vector>

#include "UiTestKit.h"

namespace tr {
namespace {

// A child's left edge and width in the row's own frame (from its left edge).
struct Cell {
    float left, width;
    bool operator==(const Cell&) const = default;
};

Cell cellOf(GameObject& child, float rowWidth) {
    RectTransform& r = child.rect();
    float pivot = r.anchorMin().x * rowWidth + r.anchoredPosition().x;
    return {pivot - r.pivot().x * r.size().x, r.size().x};
}

TEST(RowLayout, SharesItsWidthAmongTheShownChildrenInOrder) {
    struct Row {
        std::vector<bool> shown;
        std::vector<Cell> cells;  // of the shown children
    } rows[] = {
        {{true, true, true}, {{0, 60}, {80, 60}, {160, 60}}},
        {{true, false, true}, {{0, 100}, {120, 100}}},
        {{false, false, true}, {{0, 220}}},
    };
    for (const Row& row : rows) {
        testing::UiWorld w;
        GameObject& strip = w.box("Row", {10, 10, 220, 50});
        strip.addComponent<RowLayout>().setSpacing(20);
        std::vector<GameObject*> children;
        for (size_t i = 0; i < row.shown.size(); ++i) {
            GameObject& child = w.box("Cell" + std::to_string(i), {0, 5, 30, 40}, &strip);
            // Anchors and pivots of every kind: the row places each by its own.
            float anchor = 0.5f * float(i % 3), pivot = 0.5f * float((i + 1) % 3);
            child.rect().setAnchors({anchor, 0.5f}, {anchor, 0.5f});
            child.rect().setPivot({pivot, 0.5f});
            child.setActive(row.shown[i]);
            children.push_back(&child);
        }
        w.step();
        std::vector<Cell> cells;
        for (GameObject* child : children)
            if (child->activeSelf()) cells.push_back(cellOf(*child, 220));
        EXPECT_EQ(cells, row.cells);
        for (GameObject* child : children)
            EXPECT_FLOAT_EQ(child->rect().size().y, 40) << "heights are kept";
    }
}

}  // namespace
}  // namespace tr
