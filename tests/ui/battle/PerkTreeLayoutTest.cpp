/*
 * Checks how PerkTreeLayout turns a list of perk ids and a parallel list of prerequisites, with -1
 * for none, into rows and columns. Cells keep the order of the ids, and a cell's parent is an
 * index into that list, not a perk id.
 */
#include "ui/battle/PerkTreeLayout.h"

#include <gtest/gtest.h>

namespace citadel {
namespace {

// Perks 10 and 20 are roots; 11 and 12 follow 10, 13 follows 11; 21 names a perk that does not exist.
TEST(PerkTreeLayoutTest, SubtreesSitSideBySideAsWideAsTheirLeaves) {
    // The leaves 13, 12, 20 and 21 take one column each, centred at 0.5, 1.5, 2.5 and 3.5. Perk 10
    // sits midway over 11 and 12: (0.5 + 1.5) / 2 = 1.
    const PerkTreeLayout layout({10, 11, 12, 13, 20, 21}, {-1, 10, 10, 11, -1, 99});
    const auto& cells = layout.Cells();
    EXPECT_EQ(layout.ColumnCount(), 4);
    EXPECT_EQ(layout.RowCount(), 3);
    EXPECT_FLOAT_EQ(cells[0].column, 1) << "over its two children";
    EXPECT_FLOAT_EQ(cells[1].column, 0.5f);
    EXPECT_FLOAT_EQ(cells[2].column, 1.5f);
    EXPECT_FLOAT_EQ(cells[3].column, 0.5f);
    EXPECT_EQ(cells[3].row, 2);
    EXPECT_EQ(cells[3].parent, 1);
    EXPECT_FLOAT_EQ(cells[4].column, 2.5f);
    EXPECT_EQ(cells[5].parent, -1) << "an unknown prerequisite makes a root";
    EXPECT_FLOAT_EQ(cells[5].column, 3.5f);
}

TEST(PerkTreeLayoutTest, PerksThatNeedEachOtherDoNotLoop) {
    const PerkTreeLayout layout({1, 2}, {2, 1});
    EXPECT_EQ(layout.Cells()[0].parent, 1) << "the first keeps its prerequisite";
    EXPECT_EQ(layout.Cells()[1].parent, -1) << "the second would close the loop";
    EXPECT_EQ(layout.RowCount(), 2);
}

}  // namespace
}  // namespace citadel
