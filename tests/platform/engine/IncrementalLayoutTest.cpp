// A canvas lays out again only what a change reaches, and what shows is the same as if every layout driver applied
// again: each case changes one thing a layout reads, lays the canvas out, and then applies every driver once more,
// which must move or show nothing differently.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasScaler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/GridLayoutGroup.h"
#include "platform/engine/HorizontalLayoutGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/LayoutDriver.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/UILayout.h"

namespace citadel {
namespace {

// A window holding a row of three buttons (a slider in the first), a scrolling grid of six cells and a toggle.
struct Screenful {
    // All pointers here are borrowed from the scene. A case that destroys an object or removes a
    // component leaves its pointer dangling, so after the change the tests go on through the
    // canvas.
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
    RectTransform* window = nullptr;
    HorizontalLayoutGroup* row = nullptr;
    std::vector<RectTransform*> buttons;
    Slider* slider = nullptr;
    ScrollRect* scroll = nullptr;
    GridLayoutGroup* grid = nullptr;
    Toggle* toggle = nullptr;
    Text* label = nullptr;
};

RectTransform& Element(const std::string& name, Transform& parent, glm::vec2 offset, glm::vec2 size) {
    RectTransform& rect = GameObject::Create(name, &parent).AddComponent<RectTransform>();
    rect.PlaceInParent(offset, size);
    return rect;
}

// No layout runs in here: the buttons still lie on top of each other and the fill is empty.
// Callers rebuild the canvas once before they look at it.
Screenful BuildScreen() {
    Screenful s;
    GameObject& canvasObject = GameObject::Create("Canvas");
    s.canvas = &canvasObject.AddComponent<Canvas>();
    s.scaler = &canvasObject.AddComponent<CanvasScaler>();
    s.window = &Element("Window", canvasObject.GetTransform(), {20, 20}, {600, 400});
    s.window->SetAnchorMax({1, 1});  // follows the screen, 200 units short of its width and height
    // On 800 by 600 the window keeps its size of 600 by 400; at 1280 by 720 it becomes 1080 by
    // 520, so a resize reaches what is inside.
    s.window->SetSizeDelta({-200, -200});
    RectTransform& rowRect = Element("Row", s.window->GetTransform(), {10, 300}, {400, 80});
    s.row = &rowRect.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    s.row->spacing = 5;
    s.row->childAlignment = _TextAnchor::MiddleCenter;
    // The widths are 60, 70 and 80. With two gaps of 5 they fill 220 of the row's 400 units, and
    // the 180 left over let a change of alignment show.
    for (int i = 0; i < 3; ++i)
        s.buttons.push_back(
            &Element("Button" + std::to_string(i), rowRect.GetTransform(), {0, 0}, {60.0f + 10 * i, 40}));
    s.slider = &s.buttons[0]->GetGameObject().AddComponent<Slider>();
    s.slider->value = 0.5f;
    s.slider->fillRect = Element("Fill", s.buttons[0]->GetTransform(), {0, 0}, {0, 0});
    s.slider->handleRect = Element("Handle", s.buttons[0]->GetTransform(), {0, 0}, {8, 8});
    s.label = &s.buttons[1]->GetGameObject().AddComponent<Text>();
    s.label->text = "Build";
    RectTransform& viewport = Element("Viewport", s.window->GetTransform(), {10, 10}, {300, 200});
    s.scroll = &viewport.GetGameObject().AddComponent<ScrollRect>();
    // The content is 300 units taller than its viewport, which gives the vertical scroll position
    // something to act on.
    RectTransform& content = Element("Content", viewport.GetTransform(), {0, 0}, {300, 500});
    s.scroll->content = content;
    s.grid = &content.GetGameObject().AddComponent<GridLayoutGroup>();
    s.grid->cellSize = {90, 90};
    s.grid->spacing = {5, 5};
    // The cells all start at {0, 0} and 1 by 1, so a place of their own can only come from the
    // grid.
    for (int i = 0; i < 6; ++i) Element("Cell" + std::to_string(i), content.GetTransform(), {0, 0}, {1, 1});
    RectTransform& toggleRect = Element("Toggle", s.window->GetTransform(), {400, 10}, {40, 40});
    s.toggle = &toggleRect.GetGameObject().AddComponent<Toggle>();
    s.toggle->graphic =
        Element("Mark", toggleRect.GetTransform(), {5, 5}, {30, 30}).GetGameObject().AddComponent<Image>();
    return s;
}

// Every element's rectangle on the screen and whether its image shows, by name.
struct Seen {
    std::string name;
    RectTransform::Rect rect;
    bool imageShown;
    bool operator==(const Seen&) const = default;
};
// GoogleTest finds this function through the namespace of Seen and uses it in failure messages, so
// it must stay in that namespace and keep its signature.
void PrintTo(const Seen& seen, std::ostream* out) {
    *out << seen.name << " (" << seen.rect.min.x << ", " << seen.rect.min.y << ")-(" << seen.rect.max.x << ", "
         << seen.rect.max.y << ")" << (seen.imageShown ? " shown" : "");
}

std::vector<Seen> WhatShows(const Canvas& canvas) {
    std::vector<Seen> seen;
    // The snapshot follows the order of the visit and is compared element by element, so an object
    // that appears, vanishes or changes its turn makes two snapshots differ even if no rectangle
    // moved.
    canvas.GetGameObject().VisitTree(true, [&](const GameObject& object) {
        const RectTransform* rect = object.GetComponent<RectTransform>();
        const Image* image = object.GetComponent<Image>();
        // An element without an image and one whose image is disabled both count as not shown.
        if (rect && object.IsActive()) seen.push_back({object.name, rect->GetWorldRect(), image && image->IsEnabled()});
        return true;
    });
    return seen;
}

// Counts the ancestors, so a root has 0: Canvas 0, Window 1, Row 2, Button0 3, Fill 4.
int Depth(const GameObject& object) {
    int depth = 0;
    for (const Transform* at = object.GetTransform().GetParent(); at; at = at->GetParent()) ++depth;
    return depth;
}

// Every live driver applied once, parents first, whatever changed: what the canvas showed when it laid out everything
// every frame.
void ApplyEveryDriver() {
    std::vector<LayoutDriver*> drivers = LayoutDriver::Live();
    // A driver can read a rectangle that a driver above it has just set, as the slider on Button0
    // does with what the row gives it. With parents first, one pass is enough. The sort is stable,
    // so drivers of equal depth keep their order.
    std::stable_sort(drivers.begin(), drivers.end(), [](const LayoutDriver* a, const LayoutDriver* b) {
        return Depth(a->GetGameObject()) < Depth(b->GetGameObject());
    });
    // Calls ApplyLayout directly, without asking whether anything changed. Switched-off drivers
    // are left out, as they must not place their children.
    for (LayoutDriver* driver : drivers)
        if (driver->IsActiveAndEnabled()) driver->ApplyLayout();
}

struct ChangeCase {
    const char* name;
    std::function<void(Screenful&)> change;
    // False means that the layout has to undo the change or that a snapshot does not record it. In
    // both cases the screen must look as it did before.
    bool moves = true;  // whether the change shows at all
};
// Some cases go through setters and others write plain fields. A field write runs no code of the
// driver, so the layout can find it only by looking at the values again. Each case gets a new
// screen, so their order does not matter.
const ChangeCase changeCases[] = {
    {"a group's own size",
     [](Screenful& s) {
         s.row->GetComponent<RectTransform>()->SetSizeDelta({300, 60});
     }},
    {"an ancestor's anchors",
     [](Screenful& s) {
         s.window->SetAnchorMin({0.1f, 0.1f});
         s.window->SetAnchorMax({0.9f, 0.9f});
     }},
    {"an ancestor's pivot",
     [](Screenful& s) {
         s.window->SetPivot({0, 1});
     }},
    {"an ancestor's anchored position",
     [](Screenful& s) {
         s.window->SetAnchoredPosition({5, 5});
     }},
    {"an ancestor moved by its transform",
     [](Screenful& s) {
         // This goes through the Transform and not through a setter of the RectTransform, and the
         // layout has to notice it all the same.
         s.window->GetTransform().SetLocalPosition({40, -30, 0});
     }},
    {"a child's scale in a row",
     [](Screenful& s) {
         s.buttons[1]->GetTransform().SetLocalScale({1.5f, 2, 1});
     }},
    {"a child's size in a row",
     [](Screenful& s) {
         s.buttons[2]->SetSizeDelta({120, 30});
     }},
    // The row keeps its children in place, so these show as before.
    {"a child's position in a row",
     [](Screenful& s) {
         s.buttons[0]->GetTransform().SetLocalPosition({7, 3, 0});
     },
     false},
    {"a row's spacing, written as a field", [](Screenful& s) { s.row->spacing = 17; }},
    {"a row's alignment and expansion",
     [](Screenful& s) {
         s.row->childAlignment = _TextAnchor::LowerRight;
         s.row->childForceExpandHeight = true;
     }},
    {"a grid's cell size and columns",
     [](Screenful& s) {
         s.grid->cellSize = {40, 60};
         s.grid->constraintCount = 2;
     }},
    {"a slider's value, written as a field", [](Screenful& s) { s.slider->value = 0.8f; }},
    {"a slider's value, set", [](Screenful& s) { s.slider->SetValue(0.1f); }},
    {"a slider's range", [](Screenful& s) { s.slider->maxValue = 4; }},
    {"a slider's fill moved by other code",
     [](Screenful& s) {
         // Unlike the content moved by other code further down, this change is expected to show
         // after the layout, and the full pass must agree with it.
         s.slider->fillRect->SetAnchorMax({0.05f, 1});
     }},
    {"a slider's handle swapped", [](Screenful& s) { s.slider->handleRect = s.buttons[2]; }},
    {"a toggle switched as a field", [](Screenful& s) { s.toggle->isOn = false; }},
    {"a toggle's mark hidden by other code", [](Screenful& s) { s.toggle->graphic->SetEnabled(false); }, false},
    {"a scroll position, written as a field",
     [](Screenful& s) {
         s.scroll->normalizedPosition = {0, 0.25f};
     }},
    {"a scroll content that grows",
     [](Screenful& s) {
         // The range to scroll grows from 300 to 700 units, so the same normalized position now
         // means another offset.
         s.scroll->content->SetSizeDelta({300, 900});
     }},
    {"a scroll content moved by other code",
     [](Screenful& s) {
         s.scroll->content->SetAnchoredPosition({0, -1000});
     },
     false},
    {"a text", [](Screenful& s) { s.label->text = "Build a tower here"; }, false},
    {"an image",
     [](Screenful& s) {
         // A colour is not part of Seen, so this checks that repainting moves and hides nothing.
         s.toggle->graphic->color = {1, 0, 0, 1};
     },
     false},
    {"a child deactivated", [](Screenful& s) { s.buttons[1]->GetGameObject().SetActive(false); }},
    {"a group deactivated, changed and activated again",
     [](Screenful& s) {
         // No layout runs between the two switches, so at the next one the row is active just as
         // it was at the last. The button's new size must be found anyway. The next case does the
         // same with the component's own switch.
         s.row->GetGameObject().SetActive(false);
         s.buttons[0]->SetSizeDelta({150, 50});
         s.row->GetGameObject().SetActive(true);
     }},
    {"a group switched off, changed and on again",
     [](Screenful& s) {
         s.row->SetEnabled(false);
         s.row->spacing = 30;
         s.row->SetEnabled(true);
     }},
    {"a child re-parented from the row to the grid",
     [](Screenful& s) { s.buttons[2]->GetTransform().SetParent(&s.scroll->content->GetTransform(), false); }},
    {"a group re-parented under another group",
     [](Screenful& s) { s.row->GetTransform().SetParent(&s.scroll->content->GetTransform(), false); }},
    {"a child brought to the front", [](Screenful& s) { s.buttons[2]->GetTransform().SetAsFirstSibling(); }},
    {"a child sent to the back", [](Screenful& s) { s.buttons[0]->GetTransform().SetAsLastSibling(); }},
    {"a new child",
     [](Screenful& s) {
         Element("Button3", s.row->GetTransform(), {0, 0}, {30, 30});
     }},
    {"a child destroyed", [](Screenful& s) { DestroyImmediate(s.buttons[1]->GetGameObject()); }},
    {"a child's rectangle removed", [](Screenful& s) { s.buttons[1]->GetGameObject().RemoveComponent(*s.buttons[1]); }},
    {"the screen resized", [](Screenful&) { Screen::SetSize(1280, 720); }},
    {"the canvas scaled", [](Screenful& s) { s.scaler->scaleFactor = 1.5f; }},
};

class IncrementalLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().CreateScene("Test");
        Screen::SetSize(800, 600);
    }
    void TearDown() override { Screen::Reset(); }  // the cases resize it
    Engine engine;
};

TEST_F(IncrementalLayoutTest, EachChangeShowsAsAFullLayoutWould) {
    for (const ChangeCase& c : changeCases) {
        SCOPED_TRACE(c.name);
        // One engine and one screen serve the whole loop, and the resizing case leaves 1280 by 720
        // behind.
        Screen::SetSize(800, 600);
        Screenful screen = BuildScreen();
        // Settles the new screen first, so that the second rebuild has nothing but the change to
        // react to.
        UILayout::Rebuild(*screen.canvas);
        const std::vector<Seen> before = WhatShows(*screen.canvas);
        c.change(screen);
        UILayout::Rebuild(*screen.canvas);
        const std::vector<Seen> laidOut = WhatShows(*screen.canvas);
        // Guards the table itself: without this, a case whose change had no effect would pass the
        // comparison below for nothing.
        EXPECT_EQ(laidOut != before, c.moves);
        // If the rebuild skipped a driver it should have run, that driver moves something now and
        // the snapshots differ.
        ApplyEveryDriver();
        EXPECT_EQ(WhatShows(*screen.canvas), laidOut);
        // ApplyEveryDriver takes the live drivers of all canvases, so a screen left standing would
        // be laid out again in later cases.
        DestroyImmediate(screen.canvas->GetGameObject());
    }
}

// The drivers belong to the canvas that draws them: moving a panel from one canvas to another (its own object or an
// ancestor) hands its drivers over, and the canvas it left lays them out no more.
TEST_F(IncrementalLayoutTest, DriversMovedToAnotherCanvasAreLaidOutByIt) {
    for (const bool moveAncestor : {false, true}) {
        SCOPED_TRACE(moveAncestor ? "an ancestor moved" : "the group moved");
        Screenful screen = BuildScreen();
        GameObject& other = GameObject::Create("Other");
        Canvas& otherCanvas = other.AddComponent<Canvas>();
        RectTransform& holder = Element("Holder", other.GetTransform(), {100, 100}, {300, 80});
        // Both canvases are laid out before the move, so each has already settled on its own
        // drivers and must change them afterwards.
        UILayout::Rebuild(*screen.canvas);
        UILayout::Rebuild(otherCanvas);
        Transform& moved = moveAncestor ? screen.window->GetTransform() : screen.row->GetTransform();
        moved.SetParent(&holder.GetTransform(), false);
        // Written after the move, so the gap between the first two buttons tells which canvas ran
        // the row: it stays 5 after the old canvas rebuilds and becomes 40 once the new one does.
        screen.row->spacing = 40;
        UILayout::Rebuild(*screen.canvas);
        EXPECT_EQ(screen.buttons[1]->GetWorldRect().min.x - screen.buttons[0]->GetWorldRect().max.x, 5);
        UILayout::Rebuild(otherCanvas);
        EXPECT_EQ(screen.buttons[1]->GetWorldRect().min.x - screen.buttons[0]->GetWorldRect().max.x, 40);
        const std::vector<Seen> laidOut = WhatShows(otherCanvas);
        ApplyEveryDriver();
        EXPECT_EQ(WhatShows(otherCanvas), laidOut);
        // The moved row or window now hangs below this object and goes with it; the rest of the
        // screen is destroyed separately.
        DestroyImmediate(other);
        DestroyImmediate(screen.canvas->GetGameObject());
    }
}

struct ReachCase {
    const char* name;
    std::function<void(Screenful&)> change;
    // Holds object names, so a driver that applied twice would count once.
    std::set<std::string> applied;  // the objects of the drivers that lay out again
};
const ReachCase reachCases[] = {
    {"nothing", [](Screenful&) {}, {}},
    {"a slider's value", [](Screenful& s) { s.slider->SetValue(0.9f); }, {"Button0"}},
    {"a row's spacing", [](Screenful& s) { s.row->spacing = 9; }, {"Row"}},
    {"a scroll position",
     [](Screenful& s) {
         // The grid on Content is expected too, since the scroll moves the rectangle it sits on.
         s.scroll->normalizedPosition = {0, 0};
     },
     {"Viewport", "Content"}},
    {"a toggle", [](Screenful& s) { s.toggle->SetIsOn(false); }, {}},  // the setter shows the mark itself
    {"the window moved",
     [](Screenful& s) {
         // The slider and the toggle are carried along with the window and need no layout of their
         // own.
         s.window->SetAnchoredPosition({0, 0});
     },
     {"Row", "Viewport", "Content"}},
    {"the screen resized",
     [](Screenful&) { Screen::SetSize(1024, 768); },
     {"Row", "Button0", "Viewport", "Content", "Toggle"}},
};

TEST_F(IncrementalLayoutTest, AChangeLaysOutOnlyTheDriversThatReadIt) {
    for (const ReachCase& c : reachCases) {
        SCOPED_TRACE(c.name);
        Screen::SetSize(800, 600);
        Screenful screen = BuildScreen();
        UILayout::Rebuild(*screen.canvas);
        c.change(screen);
        // The canvas's own pass, driver by driver: parents before children, as it applies them.
        std::vector<LayoutDriver*> drivers = LayoutDriver::Live();
        // The order matters for the result: Content can report a change made by the viewport's
        // driver only if that driver has run before it.
        std::stable_sort(drivers.begin(), drivers.end(), [](const LayoutDriver* a, const LayoutDriver* b) {
            return Depth(a->GetGameObject()) < Depth(b->GetGameObject());
        });
        // The flag hangs on the case's name, so renaming that entry in the table means changing
        // this string as well.
        const bool resized = c.name == std::string("the screen resized");
        std::set<std::string> applied;
        for (LayoutDriver* driver : drivers)
            if (driver->UpdateLayout(resized)) applied.insert(driver->GetGameObject().name);
        EXPECT_EQ(applied, c.applied);
        DestroyImmediate(screen.canvas->GetGameObject());
    }
}

}  // namespace
}  // namespace citadel
