/*
 * Divides the row's width, less the gaps, equally among its active children and places each one by
 * its pivot.
 */
#include "platform/ui/RowLayout.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace tr {

void RowLayout::arrange() {
    RectTransform* row = getComponent<RectTransform>();
    if (!row) return;
    std::vector<RectTransform*>& cells = cells_;
    cells.clear();
    GameObject& node = gameObject();
    for (int i = 0; i < node.childCount(); ++i)
        if (GameObject* child = node.child(i); child->activeSelf() && !child->destroying())
            if (RectTransform* cell = child->getComponent<RectTransform>()) cells.push_back(cell);
    if (cells.empty()) return;
    const float width = row->size().x;
    // A width of 320 with three cells 10 apart gives (320 - 20) / 3 = 100 each, centred at 50, 160
    // and 270.
    const float share = (width - spacing_ * float(cells.size() - 1)) / float(cells.size());
    // When the gaps use up the width, the cells keep the layout they have.
    if (share <= 0) return;
    // Centres from the row's left edge; a cell's position counts from its anchor to its pivot.
    float centre = share / 2;
    for (RectTransform* cell : cells) {
        cell->setSize({share, cell->size().y});
        float anchor = cell->anchorMin().x * width;
        // With a pivot of 0 this is the cell's left edge, with 0.5 its centre.
        float pivot = centre + (cell->pivot().x - 0.5f) * share;
        cell->setAnchoredPosition({pivot - anchor, cell->anchoredPosition().y});
        centre += share + spacing_;
    }
}

}  // namespace tr
