/*
 * Turns a flat list of perks into grid cells for a menu. The constructor resolves each
 * prerequisite id to an index, cuts loops, inverts the links into child lists and then places the
 * root trees from left to right. Width and Place both recurse through the child lists, so the
 * links must be free of loops before either runs.
 */
#include "ui/battle/PerkTreeLayout.h"

#include <algorithm>

namespace citadel {

PerkTreeLayout::PerkTreeLayout(const std::vector<int32_t>& ids, const std::vector<int32_t>& parents)
    : cells(ids.size()), children(ids.size()) {
    const auto indexOf = [&](int32_t id) {
        const auto found = std::find(ids.begin(), ids.end(), id);
        return found == ids.end() ? -1 : static_cast<int>(found - ids.begin());
    };
    for (size_t i = 0; i < ids.size(); ++i) {
        int parent = i < parents.size() ? indexOf(parents[i]) : -1;
        // Walking up from the parent must not come back to this perk.
        for (int up = parent; up >= 0; up = cells[static_cast<size_t>(up)].parent)
            if (up == static_cast<int>(i)) {
                parent = -1;
                break;
            }
        // Ids {1, 2} with parents {2, 1}: perk 0 hangs below perk 1, then perk 1 finds itself
        // above perk 0 and becomes the root.
        cells[i].parent = parent;
    }
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].parent >= 0) children[static_cast<size_t>(cells[i].parent)].push_back(static_cast<int>(i));
    float left = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].parent >= 0) continue;
        Place(static_cast<int>(i), left, 0);
        left += static_cast<float>(Width(static_cast<int>(i)));
    }
    columns = static_cast<int>(left);
}

int PerkTreeLayout::Width(int index) const {
    int width = 0;
    for (int child : children[static_cast<size_t>(index)]) width += Width(child);
    return std::max(1, width);
}

void PerkTreeLayout::Place(int index, float left, int row) {
    Cell& cell = cells[static_cast<size_t>(index)];
    cell.row = row;
    // Two leaves from left 0 sit at 0.5 and 1.5, their parent at 1.
    cell.column = left + static_cast<float>(Width(index)) / 2;
    rows = std::max(rows, row + 1);
    for (int child : children[static_cast<size_t>(index)]) {
        Place(child, left, row + 1);
        left += static_cast<float>(Width(child));
    }
}

}  // namespace citadel
