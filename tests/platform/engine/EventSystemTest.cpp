/*
 * Feeds synthetic mouse and touch input to an Engine and checks which interface element a point
 * hits and which pointer events the handlers hear. The fixture builds one canvas and one event
 * system on an 800 by 600 screen; tests place elements, feed Input and then run a frame, which is
 * when events are delivered. Recorders append to one shared log, so the order of events across
 * elements is checked along with their number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ScrollRect.h"

namespace citadel {
namespace {

// Writes "<object> <event> <pointer>" for every event it hears into a log shared by all recorders.
class PointerRecorder : public Component, public PointerHandler {
    CITADEL_COMPONENT(PointerRecorder)
public:
    // Borrowed from the fixture. It must be set before the first event arrives, because Write does
    // not check for null.
    std::vector<std::string>* log = nullptr;
    void OnPointerEnter(const Event& event) override { Write("enter", event); }
    void OnPointerExit(const Event& event) override { Write("exit", event); }
    void OnPointerDown(const Event& event) override { Write("down", event); }
    void OnPointerUp(const Event& event) override { Write("up", event); }
    void OnPointerClick(const Event& event) override { Write("click", event); }

private:
    void Write(const char* what, const Event& event) {
        // The pointer id is -1 for the mouse and the finger's id for a touch.
        log->push_back(GetGameObject().name + " " + what + " " + std::to_string(event.pointerId));
    }
};

using Log = std::vector<std::string>;

class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().CreateScene("Test");
        Screen::SetSize(800, 600);
        canvas = &GameObject::Create("Canvas").AddComponent<Canvas>();
        events = &GameObject::Create("EventSystem").AddComponent<EventSystem>();
    }
    // An element with a raycast-target image at `min` (canvas units from the lower left) of `size`.
    GameObject& Element(const std::string& name, Transform& parent, glm::vec2 min, glm::vec2 size) {
        GameObject& object = GameObject::Create(name, &parent);
        object.AddComponent<RectTransform>().PlaceInParent(min, size);
        object.AddComponent<Image>();
        return object;
    }
    GameObject& Element(const std::string& name, glm::vec2 min, glm::vec2 size) {
        return Element(name, canvas->GetTransform(), min, size);
    }
    void Record(GameObject& object) { object.AddComponent<PointerRecorder>().log = &log; }
    void Frame() { engine.Frame(1.0f / 60.0f); }
    // A miss becomes the empty string, so an element without a name would look like a miss.
    static std::string HitAt(glm::vec2 point) {
        GameObject* hit = EventSystem::Raycast(point);
        return hit ? hit->name : "";
    }

    Engine engine;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
    Log log;
};

TEST_F(EventSystemTest, TopMostElementIsHit) {
    GameObject& back = Element("Back", {0, 0}, {400, 400});
    Element("Front", {100, 100}, {100, 100});                     // a later sibling covers an earlier one
    Element("Child", back.GetTransform(), {300, 300}, {50, 50});  // a child covers its parent
    // This element and the next three lie over Back and come after it, so a point in them gives
    // Back only if each is skipped for its own reason: object inactive, image no target, image
    // disabled, group letting raycasts through.
    Element("Inactive", {0, 0}, {50, 50}).SetActive(false);
    Element("NoTarget", {0, 300}, {50, 50}).GetComponent<Image>()->raycastTarget = false;
    Element("Disabled", {300, 0}, {50, 50}).GetComponent<Image>()->SetEnabled(false);
    Element("PassThrough", {350, 0}, {50, 50}).AddComponent<CanvasGroup>().blocksRaycasts = false;
    GameObject& viewport = Element("Viewport", {500, 0}, {100, 100});
    viewport.AddComponent<ScrollRect>();
    // The viewport ends at y 100 while this child reaches 300. {550, 50} hits the child, but {550,
    // 150} hits nothing, because the ScrollRect cuts off hits outside its own rectangle.
    Element("Clipped", viewport.GetTransform(), {0, 0}, {100, 300});
    Canvas& overlay = GameObject::Create("Overlay").AddComponent<Canvas>();
    overlay.sortingOrder = 1;
    Element("Popup", overlay.GetTransform(), {0, 350}, {50, 50});

    const struct {
        glm::vec2 point;
        const char* hit;
    } cases[] = {
        {{150, 150}, "Front"},  {{50, 150}, "Back"},  {{320, 320}, "Child"}, {{10, 10}, "Back"},
        {{10, 310}, "Back"},    {{310, 10}, "Back"},  {{360, 10}, "Back"},   {{550, 150}, ""},
        {{550, 50}, "Clipped"}, {{10, 360}, "Popup"}, {{700, 500}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(HitAt(c.point), c.hit) << c.point.x << ", " << c.point.y;
    overlay.sortingOrder = -1;  // now drawn first, so the canvas covers it
    EXPECT_EQ(HitAt({10, 360}), "Back");
}

TEST_F(EventSystemTest, MouseEntersPressesAndClicksTheElementUnderIt) {
    GameObject& button = Element("Button", {100, 100}, {100, 50});
    Element("Label", button.GetTransform(), {10, 10}, {50, 20});  // no handler: bubbles up
    Record(button);
    Input::SetMousePosition({120, 115});  // over the label
    Frame();
    Input::PressMouseButton(0);
    Frame();
    Input::ReleaseMouseButton(0);
    Frame();
    Input::SetMousePosition({500, 500});
    Frame();
    EXPECT_EQ(log, (Log{"Button enter -1", "Button down -1", "Button up -1", "Button click -1", "Button exit -1"}));
}

TEST_F(EventSystemTest, ReleaseOverAnotherElementIsNoClick) {
    Record(Element("A", {0, 0}, {100, 100}));
    Record(Element("B", {200, 0}, {100, 100}));
    Input::SetMousePosition({50, 50});
    Input::PressMouseButton(0);
    Frame();
    // The move and the release arrive in one frame, and the move is handled first: A exits and B
    // enters before the up. The up still goes to A, which took the press, and no click follows
    // because the pointer has left it.
    Input::SetMousePosition({250, 50});
    Input::ReleaseMouseButton(0);
    Frame();
    EXPECT_EQ(log, (Log{"A enter -1", "A down -1", "A exit -1", "B enter -1", "A up -1"}));
}

TEST_F(EventSystemTest, MovingBetweenChildrenLeavesTheCommonParentEntered) {
    GameObject& bar = Element("Bar", {0, 0}, {300, 100});
    Record(bar);
    Record(Element("Left", bar.GetTransform(), {0, 0}, {100, 100}));
    Record(Element("Right", bar.GetTransform(), {200, 0}, {100, 100}));
    // The first point is in Left, so Bar and Left are entered, parent first. The second is in
    // Right: the exits stop below Bar, the ancestor both children share, so Bar hears neither an
    // exit nor a second enter.
    for (glm::vec2 point : {glm::vec2(50, 50), glm::vec2(250, 50)}) {
        Input::SetMousePosition(point);
        Frame();
    }
    EXPECT_EQ(log, (Log{"Bar enter -1", "Left enter -1", "Left exit -1", "Right enter -1"}));
}

TEST_F(EventSystemTest, OnlyTheCurrentSystemDelivers) {
    Record(Element("Button", {0, 0}, {100, 100}));
    // If both enabled systems delivered, the enter would be logged twice. Disabling the added one
    // must still leave exactly one exit when the mouse moves off the button.
    EventSystem& added = GameObject::Create("Added").AddComponent<EventSystem>();
    Input::SetMousePosition({50, 50});
    Frame();
    added.SetEnabled(false);
    Input::SetMousePosition({150, 50});
    Frame();
    EXPECT_EQ(log, (Log{"Button enter -1", "Button exit -1"}));
}

TEST_F(EventSystemTest, TouchTapIsEnterDownUpClickExit) {
    Record(Element("Button", {0, 0}, {100, 100}));
    // The mouse starts at {0, 0}, the button's corner, and its events would mix into the log with
    // pointer -1.
    Input::SetMousePosition({500, 500});  // the mouse is elsewhere
    Input::BeginTouch(3, {50, 50});
    Input::EndTouch(3);  // a quick tap is seen over two frames
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(log, (Log{"Button enter 3", "Button down 3", "Button up 3", "Button click 3", "Button exit 3"}));
}

TEST_F(EventSystemTest, PointerOverTheInterfaceForMouseAndTouches) {
    Element("Panel", {0, 0}, {100, 100});
    Input::SetMousePosition({50, 50});
    Input::BeginTouch(0, {500, 500});
    Input::BeginTouch(4, {10, 10});
    // No frame runs in this test, so the answers must come from the current Input positions.
    // Without an argument the mouse is asked, which is separate from finger 0.
    EXPECT_TRUE(events->IsPointerOverGameObject());
    EXPECT_FALSE(events->IsPointerOverGameObject(0));
    EXPECT_TRUE(events->IsPointerOverGameObject(4));
    EXPECT_FALSE(events->IsPointerOverGameObject(7));  // no such finger
    Input::SetMousePosition({150, 50});
    EXPECT_FALSE(events->IsPointerOverGameObject(-1));
    EXPECT_EQ(EventSystem::Current(), events);
    events->GetGameObject().SetActive(false);
    EXPECT_EQ(EventSystem::Current(), nullptr);
}

TEST_F(EventSystemTest, DestroyedElementsAreForgottenQuietly) {
    GameObject& button = Element("Button", {0, 0}, {100, 100});
    Record(button);
    Input::SetMousePosition({50, 50});
    Input::PressMouseButton(0);
    Frame();
    // The button is both hovered and pressed when it goes. The next frame must not send the up,
    // click or exit that these states would otherwise lead to.
    DestroyImmediate(button);
    Input::ReleaseMouseButton(0);
    Frame();
    EXPECT_EQ(log, (Log{"Button enter -1", "Button down -1"}));
}

}  // namespace
}  // namespace citadel
