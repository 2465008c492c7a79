/*
 * Checks where RectTransform places an element, in screen pixels, and what factor CanvasScaler
 * gives the canvas. Each test sets the static Screen size, builds elements under the fixture's
 * canvas or outside one, and compares GetWorldRect with corners worked out by hand. The y axis
 * points up, so a rect's min is its lower-left corner. Two tables drive the broad cases, anchors
 * with pivots and scaler modes, while the other tests each fix one rule about parents, local
 * position, scale or the lack of a canvas.
 */
#include <gtest/gtest.h>

#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasScaler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"

namespace citadel {
namespace {

using Rect = RectTransform::Rect;

class RectTransformTest : public ::testing::Test {
protected:
    // The scene comes first, because objects created without a parent go into the active scene.
    void SetUp() override {
        engine.Scenes().CreateScene("Test");
        canvas = &GameObject::Create("Canvas").AddComponent<Canvas>();
    }
    // A null parent means the canvas, not the scene root. A test that wants an element outside the
    // canvas has to call GameObject::Create itself.
    RectTransform& Element(const char* name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent ? parent : &canvas->GetTransform()).AddComponent<RectTransform>();
    }

    Engine engine;
    Canvas* canvas = nullptr;
};

// The checks don't abort the test, so one failure still reports all four edges. The tolerance is a
// thousandth of a pixel, to absorb float rounding.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3f);
    EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3f);
}

struct AnchorCase {
    const char* name;
    // Anchors and pivot are fractions, of the parent's rect and of the element's own. sizeDelta is
    // added to the span between the anchors: a full stretch over 800 with -20 is 780 wide. With
    // equal anchors the span is zero and sizeDelta is the size itself.
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect small;  // on 800 x 600
    Rect large;  // on 1600 x 900
};
// In the upper-right case the anchor is (800, 600) and the offset -10 puts the pivot at (790,
// 590). As the pivot is the box's own upper-right corner, the 80 x 40 box reaches back to (710,
// 550).
const AnchorCase anchorCases[] = {
    {"centred box",
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {100, 50},
     {0, 0},
     {{350, 275}, {450, 325}},
     {{750, 425}, {850, 475}}},
    {"stretched with a 10 pixel inset",
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {-20, -20},
     {0, 0},
     {{10, 10}, {790, 590}},
     {{10, 10}, {1590, 890}}},
    {"upper-right corner, pivot on it",
     {1, 1},
     {1, 1},
     {1, 1},
     {80, 40},
     {-10, -10},
     {{710, 550}, {790, 590}},
     {{1510, 850}, {1590, 890}}},
    {"lower-left corner keeps its place",
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 10},
     {5, 5},
     {{5, 5}, {15, 15}},
     {{5, 5}, {15, 15}}},
    {"top bar across the width",
     {0, 1},
     {1, 1},
     {.5f, 1},
     {0, 60},
     {0, 0},
     {{0, 540}, {800, 600}},
     {{0, 840}, {1600, 900}}},
    {"pivot at the right moves the box left of the anchor",
     {.5f, 0},
     {.5f, 0},
     {1, 0},
     {100, 20},
     {0, 30},
     {{300, 30}, {400, 50}},
     {{700, 30}, {800, 50}}},
};

// The element is set up before either screen size is applied and isn't touched between the two
// reads, so its rect has to follow the screen as it is when asked.
TEST_F(RectTransformTest, AnchorsAndPivotPlaceTheRectOnTwoScreenSizes) {
    for (const AnchorCase& c : anchorCases) {
        SCOPED_TRACE(c.name);
        RectTransform& rect = Element("Box");
        rect.SetAnchorMin(c.anchorMin);
        rect.SetAnchorMax(c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetSizeDelta(c.sizeDelta);
        rect.SetAnchoredPosition(c.anchoredPosition);
        Screen::SetSize(800, 600);
        ExpectRect(rect.GetWorldRect(), c.small);
        Screen::SetSize(1600, 900);
        ExpectRect(rect.GetWorldRect(), c.large);
        DestroyImmediate(rect.GetGameObject());
    }
}

// The panel keeps its default anchors, pivot and size. The child stretches along the panel's lower
// edge: 100 + 0 wide and 10 high.
TEST_F(RectTransformTest, ChildrenSitInTheirParentsRectThroughPlainObjects) {
    Screen::SetSize(800, 600);
    RectTransform& panel = Element("Panel");  // 100 x 100 around the centre: (350, 250)-(450, 350)
    GameObject& group = GameObject::Create("Group", &panel.GetTransform());  // no rect: passes the panel's on
    RectTransform& child = Element("Child", &group.GetTransform());
    child.SetAnchorMin({0, 0});
    child.SetAnchorMax({1, 0});
    child.SetPivot({0, 0});
    child.SetSizeDelta({0, 10});
    ExpectRect(child.GetWorldRect(), {{350, 250}, {450, 260}});
    group.GetTransform().SetLocalPosition({5, 7, 0});  // moving a plain object moves what is below it
    panel.GetTransform().SetLocalPosition({-100, 0, 3});
    // Both moves add up: x is 350 - 100 + 5 = 255 and y is 250 + 0 + 7 = 257. The panel's z of 3
    // has no effect on the rect.
    ExpectRect(child.GetWorldRect(), {{255, 257}, {355, 267}});
}

// The size is in canvas units but the screen position is in pixels. At factor 2 the 40 x 10 bar
// covers 80 x 20 pixels, and its pivot, the middle of the lower edge, lands on (300, 120) without
// being doubled.
TEST_F(RectTransformTest, ScreenPositionPutsThePivotOnThePoint) {
    Screen::SetSize(1000, 500);
    canvas->GetGameObject().AddComponent<CanvasScaler>().scaleFactor = 2;
    RectTransform& bar = Element("Bar");
    bar.SetPivot({0.5f, 0});
    bar.SetSizeDelta({40, 10});
    bar.SetScreenPosition({300, 120});
    ExpectRect(bar.GetWorldRect(), {{260, 120}, {340, 140}});
}

// The pivot, the middle of the upper edge, stays at the screen centre (500, 250). The scaled size
// is 250 x 50, so the box spreads 125 to each side and grows downwards to y = 200.
TEST_F(RectTransformTest, ScaleGrowsTheRectAboutItsPivot) {
    Screen::SetSize(1000, 500);
    RectTransform& message = Element("Message");
    message.SetPivot({0.5f, 1});
    message.SetSizeDelta({200, 40});
    message.GetTransform().SetLocalScale({1.25f, 1.25f, 1});
    ExpectRect(message.GetWorldRect(), {{375, 200}, {625, 250}});
}

// With no canvas above it the element is anchored in the screen's rect at one pixel per unit, here
// around (320, 240), and CanvasOf answers null.
TEST_F(RectTransformTest, AnElementOutsideACanvasUsesTheScreen) {
    Screen::SetSize(640, 480);
    RectTransform& loose = GameObject::Create("Loose").AddComponent<RectTransform>();
    loose.SetSizeDelta({40, 20});
    ExpectRect(loose.GetWorldRect(), {{300, 230}, {340, 250}});
    EXPECT_EQ(RectTransform::CanvasOf(loose.GetGameObject()), nullptr);
}

struct ScalerCase {
    const char* name;
    _ScaleMode mode;
    float scaleFactor;
    glm::vec2 reference;
    float match;
    int width, height;
    float expected;
    // The default lets rows that don't test Expand or Shrink leave the field out.
    _ScreenMatchMode matchMode = _ScreenMatchMode::MatchWidthOrHeight;
};
// The halfway row has ratios 1600 / 800 = 2 and 300 / 600 = 0.5. Their logarithms cancel out,
// giving 1, where a plain average would give 1.25. The Expand rows set match to the axis that is
// not expected to win, so they also show that match is ignored in that mode.
const ScalerCase scalerCases[] = {
    {"constant pixel size ignores the screen", _ScaleMode::ConstantPixelSize, 2, {800, 600}, 0, 1600, 900, 2},
    {"a zero factor is floored, not collapsed", _ScaleMode::ConstantPixelSize, 0, {800, 600}, 0, 1600, 900, 1e-3f},
    {"screen size matching the width", _ScaleMode::ScaleWithScreenSize, 1, {800, 600}, 0, 1600, 900, 2},
    {"screen size matching the height", _ScaleMode::ScaleWithScreenSize, 1, {800, 600}, 1, 1600, 900, 1.5f},
    {"halfway match blends in log space", _ScaleMode::ScaleWithScreenSize, 1, {800, 600}, .5f, 1600, 300, 1},
    {"a smaller screen shrinks the interface", _ScaleMode::ScaleWithScreenSize, 1, {1280, 720}, 0, 640, 360, .5f},
    {"a zero reference is read as one pixel", _ScaleMode::ScaleWithScreenSize, 1, {0, 0}, 0, 3, 2, 3},
    // Expand keeps the reference inside any screen: a wide phone is matched by its height, a squarer tablet by
    // its width. Shrink does the opposite.
    {"expand on a wide screen",
     _ScaleMode::ScaleWithScreenSize,
     1,
     {1280, 720},
     0,
     2400,
     1080,
     1.5f,
     _ScreenMatchMode::Expand},
    {"expand on a small wide window",
     _ScaleMode::ScaleWithScreenSize,
     1,
     {1280, 720},
     0,
     800,
     360,
     .5f,
     _ScreenMatchMode::Expand},
    {"expand on a square-ish screen",
     _ScaleMode::ScaleWithScreenSize,
     1,
     {1280, 720},
     1,
     800,
     600,
     .625f,
     _ScreenMatchMode::Expand},
    {"shrink on a wide screen",
     _ScaleMode::ScaleWithScreenSize,
     1,
     {1280, 720},
     0,
     2400,
     1080,
     1.875f,
     _ScreenMatchMode::Shrink},
};

// One scaler and one box serve all rows, so each pass must write every scaler field; otherwise a
// value from the row before would leak in.
TEST_F(RectTransformTest, ScalerModesSetPixelsPerCanvasUnit) {
    CanvasScaler& scaler = canvas->GetGameObject().AddComponent<CanvasScaler>();
    RectTransform& box = Element("Box");
    box.SetSizeDelta({100, 100});
    for (const ScalerCase& c : scalerCases) {
        SCOPED_TRACE(c.name);
        scaler.uiScaleMode = c.mode;
        scaler.scaleFactor = c.scaleFactor;
        scaler.referenceResolution = c.reference;
        scaler.matchWidthOrHeight = c.match;
        scaler.screenMatchMode = c.matchMode;
        Screen::SetSize(c.width, c.height);
        EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-4f);
        // The canvas always covers the screen; a centred box grows with the factor.
        ExpectRect(canvas->CanvasRect().Scaled(canvas->ScaleFactor()), Canvas::ScreenRect());
        const glm::vec2 centre(c.width / 2.0f, c.height / 2.0f);
        // The box is 100 units wide, so it reaches 50 times the factor from the centre: at 1.5
        // that is 75 pixels each way.
        ExpectRect(box.GetWorldRect(), {centre - 50.0f * c.expected, centre + 50.0f * c.expected});
    }
    // The last row left a factor of 1.875, so reading 1 here shows that a disabled scaler no
    // longer counts.
    scaler.SetEnabled(false);
    EXPECT_EQ(canvas->ScaleFactor(), 1);
}

}  // namespace
}  // namespace citadel
