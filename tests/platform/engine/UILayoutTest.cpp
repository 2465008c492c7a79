/*
 * Checks the arithmetic of the UI layout pass: where rows and grids put their children, which part
 * of its content a scroll view shows, and what Collect reports for drawing and input. The tests
 * build a small tree under the fixture's canvas, run UILayout::Rebuild or a whole engine frame,
 * and compare world rectangles, in which y grows upwards. Children are created away from their
 * expected places, so a layout that does nothing fails. The table-driven tests destroy their panel
 * after each case because the canvas is shared by the whole loop.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/GridLayoutGroup.h"
#include "platform/engine/HorizontalLayoutGroup.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/UILayout.h"

namespace citadel {
namespace {

// A panel of a given size pinned to the lower-left corner of an 800 x 600 canvas, so canvas units read directly.
class UILayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().CreateScene("Test");
        Screen::SetSize(800, 600);
        canvas = &GameObject::Create("Canvas").AddComponent<Canvas>();
    }
    // The offset is the box's lower-left corner measured from its parent's: a 100 x 100 box at
    // (50, 50) in a panel at the origin covers (50, 50) to (150, 150).
    RectTransform& Box(const std::string& name, Transform& parent, glm::vec2 size, glm::vec2 offset = {0, 0}) {
        RectTransform& rect = GameObject::Create(name, &parent).AddComponent<RectTransform>();
        rect.PlaceInParent(offset, size);
        return rect;
    }
    RectTransform& Panel(glm::vec2 size) { return Box("Panel", canvas->GetTransform(), size); }
    // Children start at (500, 500), outside the panels used here, so a child that its group skips
    // keeps a corner that matches no expected value.
    std::vector<RectTransform*> Children(RectTransform& parent, int count, glm::vec2 size) {
        std::vector<RectTransform*> children;
        for (int i = 0; i < count; ++i)
            children.push_back(&Box("Child" + std::to_string(i), parent.GetTransform(), size, {500, 500}));
        return children;
    }
    // Lower-left corners in creation order, which is also the order in which the groups are
    // expected to place the children.
    static std::vector<glm::vec2> Corners(const std::vector<RectTransform*>& children) {
        std::vector<glm::vec2> corners;
        for (const RectTransform* child : children) corners.push_back(child->GetWorldRect().min);
        return corners;
    }

    Engine engine;
    Canvas* canvas = nullptr;
};

// Corners are compared exactly, which works because the numbers are chosen to come out whole. The
// size is checked on the middle child.
struct RowCase {
    const char* name;
    _TextAnchor alignment;
    bool expandWidth, expandHeight;
    std::vector<glm::vec2> corners;
    glm::vec2 childSize;
};
// Padding leaves 280 x 90 inside the panel, and the row is 3 * 50 + 2 * 5 = 160 wide. Upper left:
// y = 100 - 5 - 20 = 75. Centred: x = 10 + (280 - 160) / 2 = 70 and y = 5 + (90 - 20) / 2 = 40.
// Right: x = 300 - 10 - 160 = 130. Expanded: each child is (280 - 2 * 5) / 3 = 90 wide, so corners
// are 95 apart.
const RowCase rowCases[] = {
    // Panel 300 x 100, padding left/right 10 and top/bottom 5, spacing 5, three children of 50 x 20.
    {"upper left", _TextAnchor::UpperLeft, false, false, {{10, 75}, {65, 75}, {120, 75}}, {50, 20}},
    {"middle centre", _TextAnchor::MiddleCenter, false, false, {{70, 40}, {125, 40}, {180, 40}}, {50, 20}},
    {"lower right", _TextAnchor::LowerRight, false, false, {{130, 5}, {185, 5}, {240, 5}}, {50, 20}},
    {"expanded: equal widths fill the row",
     _TextAnchor::MiddleCenter,
     true,
     false,
     {{10, 40}, {105, 40}, {200, 40}},
     {90, 20}},
    {"expanded both ways", _TextAnchor::LowerLeft, true, true, {{10, 5}, {105, 5}, {200, 5}}, {90, 90}},
};

TEST_F(UILayoutTest, HorizontalGroupLinesChildrenUp) {
    for (const RowCase& c : rowCases) {
        SCOPED_TRACE(c.name);
        RectTransform& panel = Panel({300, 100});
        auto& row = panel.GetGameObject().AddComponent<HorizontalLayoutGroup>();
        row.padding = {10, 10, 5, 5};
        row.spacing = 5;
        row.childAlignment = c.alignment;
        row.childForceExpandWidth = c.expandWidth;
        row.childForceExpandHeight = c.expandHeight;
        const std::vector<RectTransform*> children = Children(panel, 3, {50, 20});
        UILayout::Rebuild(*canvas);
        UILayout::Rebuild(*canvas);  // a second pass changes nothing
        EXPECT_EQ(Corners(children), c.corners);
        EXPECT_EQ(children[1]->GetWorldRect().Size(), c.childSize);
        // The canvas outlives the case, so without this the next Rebuild would lay out this panel
        // as well as the new one.
        DestroyImmediate(panel.GetGameObject());
    }
}

// A column count of 0 leaves the number of columns to the panel's width.
struct GridCase {
    const char* name;
    int columns;
    _TextAnchor alignment;
    std::vector<glm::vec2> corners;
};
// Two columns are 110 wide, and three rows are 3 * 40 + 2 * 10 = 140 high. From the top the first
// row sits at 200 - 40 = 160, and each next row is 50 lower. Five columns need 5 * 50 + 4 * 10 =
// 290, which fits in 300. Centred, the block starts at x = (300 - 110) / 2 = 95 and y = (200 -
// 140) / 2 = 30; the lone fifth child stays in the left column instead of being centred by itself.
const GridCase gridCases[] = {
    // Panel 300 x 200, cells 50 x 40, spacing 10; five children.
    {"two columns from the upper left", 2, _TextAnchor::UpperLeft, {{0, 160}, {60, 160}, {0, 110}, {60, 110}, {0, 60}}},
    {"as many columns as fit", 0, _TextAnchor::UpperLeft, {{0, 160}, {60, 160}, {120, 160}, {180, 160}, {240, 160}}},
    {"two columns centred", 2, _TextAnchor::MiddleCenter, {{95, 130}, {155, 130}, {95, 80}, {155, 80}, {95, 30}}},
};

TEST_F(UILayoutTest, GridFillsRowsFromTheTop) {
    for (const GridCase& c : gridCases) {
        SCOPED_TRACE(c.name);
        RectTransform& panel = Panel({300, 200});
        auto& grid = panel.GetGameObject().AddComponent<GridLayoutGroup>();
        grid.cellSize = {50, 40};
        grid.spacing = {10, 10};
        grid.constraintCount = c.columns;
        grid.childAlignment = c.alignment;
        // The 7 x 7 starting size differs from the cell size, so the size check below proves that
        // the grid resizes its children.
        const std::vector<RectTransform*> children = Children(panel, 5, {7, 7});
        UILayout::Rebuild(*canvas);
        EXPECT_EQ(Corners(children), c.corners);
        EXPECT_EQ(children[4]->GetWorldRect().Size(), glm::vec2(50, 40));
        DestroyImmediate(panel.GetGameObject());
    }
}

// With the first child inactive, the second starts the row at x = 0 and the third follows at 50 +
// 10 = 60. Had the inactive child kept its slot, they would stand at 60 and 120. The default
// alignment is upper left, hence y = 100 - 20 = 80.
TEST_F(UILayoutTest, InactiveChildrenTakeNoPlaceAndTheFrameRunsTheLayout) {
    RectTransform& panel = Panel({300, 100});
    panel.GetGameObject().AddComponent<HorizontalLayoutGroup>().spacing = 10;
    const std::vector<RectTransform*> children = Children(panel, 3, {50, 20});
    children[0]->GetGameObject().SetActive(false);
    engine.Frame(1.0f / 60.0f);  // the canvas's late update
    EXPECT_EQ(children[1]->GetWorldRect().min, glm::vec2(0, 80));
    EXPECT_EQ(children[2]->GetWorldRect().min, glm::vec2(60, 80));
}

// A function per kind lets one test body add different component types, each with its default
// settings.
struct GroupKind {
    const char* name;
    std::function<void(GameObject&)> add;
};
const GroupKind groupKinds[] = {
    {"row", [](GameObject& panel) { panel.AddComponent<HorizontalLayoutGroup>(); }},
    {"grid", [](GameObject& panel) { panel.AddComponent<GridLayoutGroup>(); }},
};

// A pooled panel shows more entries than any group has arranged before, in the middle of a battle.
TEST_F(UILayoutTest, GroupsArrangeMoreChildrenThanEverWithoutTheHeap) {
    for (const GroupKind& kind : groupKinds) {
        SCOPED_TRACE(kind.name);
        RectTransform& panel = Panel({300, 200});
        kind.add(panel.GetGameObject());
        const std::vector<RectTransform*> children = Children(panel, 500, {5, 5});
        // With one child active, the first Rebuild arranges a single entry. The measured pass then
        // meets 500 at once, so storage that grows with the number of active children would show
        // up in the count.
        for (size_t i = 1; i < children.size(); ++i) children[i]->GetGameObject().SetActive(false);
        UILayout::Rebuild(*canvas);
        for (RectTransform* child : children) child->GetGameObject().SetActive(true);
        // Read after the children are switched on, so that allocations made by SetActive are not
        // counted against the layout.
        const uint64_t before = bench::AllocationCount();
        UILayout::Rebuild(*canvas);
        EXPECT_EQ(bench::AllocationCount() - before, 0u);
        EXPECT_NE(children[0]->GetWorldRect(), children.back()->GetWorldRect());
        DestroyImmediate(panel.GetGameObject());
    }
}

// Position 0 to 1 runs left to right in x and bottom to top in y, so a y of 1 shows the top of the
// content.
struct ScrollCase {
    const char* name;
    glm::vec2 contentSize;
    glm::vec2 normalized;
    glm::vec2 contentCorner;
};
// Travel is content size less viewport size. The tall list has 300 - 100 = 200, so its corner is
// at 200 - 200 * y: 0 at the top, 100 halfway, 200 at the bottom. The wide strip has 300, giving x
// = 200 - 300 = -100. Short content has no travel and hangs from the viewport's top edge, at 300 -
// 50 = 250. The position (-3, 7) counts as (0, 1).
const ScrollCase scrollCases[] = {
    // Viewport 100 x 100 at (200, 200).
    {"a tall list at its top", {100, 300}, {0, 1}, {200, 0}},
    {"a tall list at its bottom", {100, 300}, {0, 0}, {200, 200}},
    {"halfway down", {100, 300}, {0, .5f}, {200, 100}},
    {"a wide strip at its right end", {400, 100}, {1, 0}, {-100, 200}},
    {"short content stays at the top", {100, 50}, {0, 1}, {200, 250}},
    {"out-of-range positions are clamped", {100, 300}, {-3, 7}, {200, 0}},
};

TEST_F(UILayoutTest, ScrollViewShowsThePartItsPositionNames) {
    for (const ScrollCase& c : scrollCases) {
        SCOPED_TRACE(c.name);
        RectTransform& viewport = Box("Viewport", canvas->GetTransform(), {100, 100}, {200, 200});
        auto& scroll = viewport.GetGameObject().AddComponent<ScrollRect>();
        // The content starts off target on both axes, so the pass has to set x as well as y.
        scroll.content = Box("Content", viewport.GetTransform(), c.contentSize, {33, -20});
        scroll.normalizedPosition = c.normalized;
        UILayout::Rebuild(*canvas);
        EXPECT_EQ(scroll.content->GetWorldRect().min, c.contentCorner);
        DestroyImmediate(viewport.GetGameObject());
    }
}

TEST_F(UILayoutTest, CollectListsDrawOrderWithGroupAlphaAndScrollClipping) {
    RectTransform& panel = Panel({200, 200});
    auto& group = panel.GetGameObject().AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    group.interactable = false;
    RectTransform& viewport = Box("Viewport", panel.GetTransform(), {100, 100}, {50, 50});
    viewport.GetGameObject().AddComponent<ScrollRect>();
    viewport.GetGameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    Box("Item", viewport.GetTransform(), {100, 300});
    GameObject::Create("Overlay", &canvas->GetTransform()).AddComponent<Canvas>();  // draws on its own
    Box("Hidden", panel.GetTransform(), {10, 10}).GetGameObject().SetActive(false);

    std::vector<std::string> names;
    for (const UILayout::Element& element : UILayout::Collect(*canvas)) names.push_back(element.object->name);
    // Parents come before their children. The nested canvas and the inactive box are left out.
    EXPECT_EQ(names, (std::vector<std::string>{"Canvas", "Panel", "Viewport", "Item"}));
    const UILayout::Element item = UILayout::Collect(*canvas).back();
    // Alpha multiplies down the tree, 0.5 * 0.5 = 0.25. One group with interactable off is enough
    // to switch off what lies below it, while blocksRaycasts is a separate flag and stays on. The
    // clip is the viewport's rectangle, not the item's own 100 x 300 one.
    EXPECT_FLOAT_EQ(item.alpha, 0.25f);
    EXPECT_FALSE(item.interactable);
    EXPECT_TRUE(item.blocksRaycasts);
    EXPECT_EQ(item.clip, (RectTransform::Rect{{50, 50}, {150, 150}}));
}

}  // namespace
}  // namespace citadel
