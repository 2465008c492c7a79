#pragma once

#include <cstdint>
#include <vector>

namespace citadel {

// Where the perk menu puts each perk: a tree in which every perk hangs below its first prerequisite, the roots side
// by side in list order and each subtree as wide as its leaves, so that no two branches cross.
class PerkTreeLayout {
public:
    struct Cell {
        float column = 0;  // centre, in cell widths from the left
        int row = 0;       // from the top
        int parent = -1;   // index of the perk it hangs below, -1 for a root
    };

    // `ids[i]` is perk i's id and `parents[i]` the id of its first prerequisite (-1 for none). A prerequisite
    // that is not in the list, or one that would make a loop, makes the perk a root.
    PerkTreeLayout(const std::vector<int32_t>& ids, const std::vector<int32_t>& parents);

    const std::vector<Cell>& Cells() const { return cells; }
    int ColumnCount() const { return columns; }
    int RowCount() const { return rows; }

private:
    int Width(int index) const;
    void Place(int index, float left, int row);

    std::vector<Cell> cells;
    std::vector<std::vector<int>> children;
    int columns = 0;
    int rows = 0;
};

}  // namespace citadel
