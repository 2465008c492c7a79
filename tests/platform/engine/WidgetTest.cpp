/*
 * Drives buttons, toggles, sliders and scroll views with simulated mouse input and checks their
 * events, values and visuals. The fixture sets up a canvas and an event system; its helpers set
 * the mouse state and then run an engine frame, which is when the widgets see the input. Results
 * are gathered by handlers subscribed to the widgets' events, and some checks call
 * UILayout::Rebuild first so that visuals catch up with values. The last test needs no fixture: it
 * loads a whole screen from a JSON prefab, instantiates it and checks the values after one frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/CanvasScaler.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HorizontalLayoutGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/UILayout.h"
#include "platform/engine/content/TempContent.h"
#include "platform/local/RecordingAudio.h"

namespace citadel {
namespace {

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().CreateScene("Test");
        Screen::SetSize(800, 600);
        canvas = &GameObject::Create("Canvas").AddComponent<Canvas>();
        GameObject::Create("EventSystem").AddComponent<EventSystem>();
        // Parks the pointer in the far corner, clear of the widgets placed by the tests, so that
        // nothing is under it before the first press.
        Input::SetMousePosition({790, 590});
    }
    // The position is relative to the parent's lower-left corner: a button at (100, 100), sized
    // 100 x 50, in a panel at the origin is hit from (100, 100) to (200, 150).
    GameObject& Element(const std::string& name, Transform& parent, glm::vec2 min, glm::vec2 size) {
        GameObject& object = GameObject::Create(name, &parent);
        object.AddComponent<RectTransform>().PlaceInParent(min, size);
        object.AddComponent<Image>();
        return object;
    }
    GameObject& Element(const std::string& name, glm::vec2 min, glm::vec2 size) {
        return Element(name, canvas->GetTransform(), min, size);
    }
    void Frame() { engine.Frame(1.0f / 60.0f); }
    // Presses the mouse at each point in turn, one frame apiece, and releases it at the last.
    void Drag(std::initializer_list<glm::vec2> points) {
        // The button goes down after the first move and before its frame, so the press is seen at
        // the first point and the later points count as movement with the button held.
        bool first = true;
        for (glm::vec2 point : points) {
            Input::SetMousePosition(point);
            if (first) Input::PressMouseButton(0);
            first = false;
            Frame();
        }
        // The release needs a frame of its own; set before the last Frame() above, it would merge
        // with the last move, and a one-point click would never be seen as held.
        Input::ReleaseMouseButton(0);
        Frame();
    }
    // A drag with a single point: one frame pressed and one released, with no movement between
    // them.
    void Click(glm::vec2 point) { Drag({point}); }

    Engine engine;
    Canvas* canvas = nullptr;
};

TEST_F(WidgetTest, ButtonClicksOnlyWhileItAndItsGroupsAreInteractable) {
    GameObject& panel = Element("Panel", {0, 0}, {400, 400});
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    Button& button = Element("Button", panel.GetTransform(), {100, 100}, {100, 50}).AddComponent<Button>();
    int clicks = 0;
    Subscription sub = button.onClick.Subscribe([&] { ++clicks; });
    // The group sits on the panel, the button's parent, so the last case shows that an ancestor
    // can refuse the click while the button's own flag is on.
    const struct {
        const char* name;
        bool buttonOn, groupOn;
        int clicks;
    } cases[] = {{"both on", true, true, 1}, {"button off", false, true, 0}, {"group off", true, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same button and handler serve all the cases, so the count starts again for each.
        clicks = 0;
        button.interactable = c.buttonOn;
        group.interactable = c.groupOn;
        Click({150, 120});
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_TRUE(EventSystem::Current()->IsPointerOverGameObject());  // a disabled button still blocks the map
    }
}

TEST_F(WidgetTest, AClickThatDoesSomethingIsHeard) {
    RecordingAudio audio;
    AudioController::SetCurrent(&audio);
    Button& button = Element("Button", {100, 100}, {100, 50}).AddComponent<Button>();
    Click({150, 120});
    EXPECT_EQ(audio.Played(), std::vector<std::string>{"Click"});
    // Forgets the first click's sound, so the check below covers just the two clicks that follow.
    audio.Clear();
    button.interactable = false;
    Click({150, 120});
    button.interactable = true;
    button.clickSound = "";
    Click({150, 120});
    EXPECT_TRUE(audio.Played().empty()) << "a refused click and a silent button play nothing";
    // The recorder is a local variable; leaving it current would keep a pointer to a destroyed
    // object for whatever plays a sound next.
    AudioController::SetCurrent(nullptr);
}

// Both settings are moved off their defaults first, since a copy that merely had default values
// would otherwise pass. The handler captures a local of this test, and the copy must start with no
// handlers.
TEST_F(WidgetTest, CopiedButtonKeepsItsSettingsButNotItsHandlers) {
    Button& button = Element("Button", {0, 0}, {100, 100}).AddComponent<Button>();
    button.interactable = false;
    button.clickSound = "Tap";
    int clicks = 0;
    Subscription sub = button.onClick.Subscribe([&] { ++clicks; });
    Button& copy = *Instantiate(button.GetGameObject(), &canvas->GetTransform()).GetComponent<Button>();
    EXPECT_FALSE(copy.interactable);
    EXPECT_EQ(copy.clickSound, "Tap");
    EXPECT_EQ(copy.onClick.Count(), 0u);
}

TEST_F(WidgetTest, SliderFollowsThePointerWithinItsRange) {
    GameObject& object = Element("Slider", {100, 100}, {200, 20});
    Slider& slider = object.AddComponent<Slider>();
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    // The fill starts with zero width, so the width measured at the end comes entirely from its
    // anchors.
    slider.fillRect = Element("Fill", object.GetTransform(), {0, 0}, {0, 20}).GetComponent<RectTransform>();
    std::vector<float> changes;
    Subscription sub = slider.onValueChanged.Subscribe([&](float value) { changes.push_back(value); });
    // Down at 2.4 of 10 rounds to 2; a move under the drag threshold (to 2.6) changes nothing; then the value
    // follows the pointer and stops at the end.
    Drag({{148, 110}, {152, 110}, {250, 110}, {251, 110}, {900, 110}});
    // The slider spans x = 100 to 300. At 250 the value is 7.5, which rounds to 8; at 251 it is
    // 7.55, again 8, so no second event is sent. At 900 the value stops at 10. The move to 152
    // would have rounded 2.6 to 3, so a missing threshold would add a 3 to the list.
    EXPECT_EQ(changes, (std::vector<float>{2, 8, 10}));
    EXPECT_EQ(slider.value, 10);
    // Values set from code obey the same rules as dragged ones: -4 is raised to the minimum of 0,
    // and 4.4 is rounded to 4.
    slider.SetValue(-4);
    EXPECT_EQ(slider.value, 0);
    slider.SetValue(4.4f);
    UILayout::Rebuild(*canvas);
    EXPECT_FLOAT_EQ(slider.fillRect->GetAnchorMax().x, 0.4f);
    // The fill's right edge lies at 4 / 10 of the slider's width: 100 + 0.4 * 200 = 180.
    EXPECT_EQ(slider.fillRect->GetWorldRect().max.x, 180);
}

// A toggle starts on, so the first click reports false and the second true. The third is refused
// and reports nothing, which leaves two changes and the toggle on.
TEST_F(WidgetTest, ToggleFlipsOnClickAndShowsItsMarkOnlyWhileOn) {
    GameObject& object = Element("Toggle", {0, 0}, {50, 50});
    Toggle& toggle = object.AddComponent<Toggle>();
    toggle.graphic = Element("Checkmark", object.GetTransform(), {5, 5}, {40, 40}).GetComponent<Image>();
    std::vector<bool> changes;
    Subscription sub = toggle.onValueChanged.Subscribe([&](bool on) { changes.push_back(on); });
    Click({25, 25});
    EXPECT_FALSE(toggle.graphic->IsEnabled());
    Click({25, 25});
    toggle.interactable = false;
    Click({25, 25});
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    EXPECT_TRUE(toggle.isOn);
    toggle.isOn = false;  // set directly, as a content file does: the next layout pass hides the mark
    UILayout::Rebuild(*canvas);
    EXPECT_FALSE(toggle.graphic->IsEnabled());
}

TEST_F(WidgetTest, DraggingAScrollViewOverAButtonScrollsAndCancelsTheClick) {
    GameObject& viewport = Element("Viewport", {0, 0}, {100, 100});
    ScrollRect& scroll = viewport.AddComponent<ScrollRect>();
    // Only vertical scrolling is wanted here, so the sideways position plays no part in the
    // results.
    scroll.horizontal = false;
    GameObject& content = Element("Content", viewport.GetTransform(), {0, 0}, {100, 300});
    scroll.content = content.GetComponent<RectTransform>();
    std::vector<std::string> clicks;
    std::vector<Subscription> subs;
    for (const auto& [name, offset] : {std::pair{"Top", 250.0f}, std::pair{"Lower", 130.0f}}) {
        Button& button = Element(name, content.GetTransform(), {0, offset}, {100, 40}).AddComponent<Button>();
        // The handler copies the name, a pointer to a string literal, so it stays valid after the
        // loop variable is gone. The list is captured by reference and outlives the clicks below.
        subs.push_back(button.onClick.Subscribe([&clicks, name] { clicks.push_back(name); }));
    }
    UILayout::Rebuild(*canvas);  // the list starts at its top: Top shows at (0, 50), Lower is below the view
    // The pointer goes up 100 units and the content follows, so the release at y = 160 is still
    // over Top, which now covers 150 to 190. The click is therefore lost because of the drag and
    // not because the pointer left the button.
    Drag({{50, 60}, {50, 80}, {50, 160}});
    EXPECT_EQ(clicks, std::vector<std::string>{});
    EXPECT_FLOAT_EQ(scroll.normalizedPosition.y, 0.5f);  // 100 of the 200 units of travel
    // The content's lower edge moved from -200 to -100, and Top sits 250 above it.
    EXPECT_EQ(content.GetTransform().Find("Top")->GetGameObject().GetComponent<RectTransform>()->GetWorldRect().min.y,
              150);
    Click({50, 90});  // between the two buttons: the content's background takes the click
    // Lower now covers y = 130 - 100 = 30 to 70, so 40 hits it, while 90 above fell in the gap
    // below Top.
    Click({50, 40});
    EXPECT_EQ(clicks, std::vector<std::string>{"Lower"});
}

TEST(WidgetContent, AScreenIsAuthoredAsAPrefab) {
    TempContent content;
    // References are written as paths from the prefab's root, such as Row/Toggle/Mark, or as null.
    // Enum values can be given by name or by number, as the two childAlignment entries show.
    content.Write("prefabs/UI/Bar.json", R"({ "name": "Bar", "layer": 5,
      "components": [
        { "type": "Canvas", "sortingOrder": 2 },
        { "type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [640, 360] },
        { "type": "EventSystem" } ],
      "children": [
        { "name": "Row", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
              "sizeDelta": [0, 40], "anchoredPosition": [0, 0] },
            { "type": "CanvasGroup", "alpha": 0.5, "interactable": true, "blocksRaycasts": true },
            { "type": "HorizontalLayoutGroup", "padding": [4, 4, 4, 4], "spacing": 2,
              "childAlignment": "MiddleLeft", "childForceExpandWidth": true, "childForceExpandHeight": true },
            { "type": "GridLayoutGroup", "cellSize": [8, 8], "spacing": [1, 1], "constraintCount": 2,
              "childAlignment": 4 },
            { "type": "ScrollRect", "content": null, "horizontal": false, "vertical": true,
              "normalizedPosition": [0, 1] } ],
          "children": [
            { "name": "Toggle", "components": [ { "type": "RectTransform" },
                { "type": "Image", "color": [1, 0, 0, 1], "sprite": "box", "fillAmount": 0.5, "raycastTarget": true },
                { "type": "Toggle", "isOn": false, "interactable": true, "graphic": "Row/Toggle/Mark" } ],
              "children": [ { "name": "Mark", "components": [ { "type": "Image" } ] } ] },
            { "name": "Slider", "components": [ { "type": "RectTransform" },
                { "type": "Slider", "minValue": 1, "maxValue": 5, "value": 2, "wholeNumbers": true,
                  "interactable": false, "fillRect": "Row/Slider/Fill", "handleRect": null } ],
              "children": [ { "name": "Fill", "components": [ { "type": "RectTransform" } ] } ] },
            { "name": "Button", "components": [ { "type": "RectTransform" }, { "type": "Button", "interactable": false },
                { "type": "Text", "text": "Go", "fontSize": 20, "color": [1, 1, 1, 1], "alignment": "MiddleCenter" } ] }
          ] } ] })");
    Engine engine;
    engine.Scenes().CreateScene("Test");
    GameObject* bar = nullptr;
    // The loader returns its error text, empty on success. The check is an ASSERT because the
    // pointer is dereferenced on the next line.
    ASSERT_EQ(Content::LoadTemplate("UI/Bar", bar), "");
    GameObject& screen = Instantiate(*bar);
    // One frame runs the layout pass, which brings the scale factor, the check mark and the
    // slider's fill in line with the loaded values.
    engine.Frame(1.0f / 60.0f);
    // A factor of 2 over the 640 x 360 reference fits a 1280 x 720 screen; this test sets no
    // screen size itself.
    EXPECT_FLOAT_EQ(screen.GetComponent<Canvas>()->ScaleFactor(), 2);
    Toggle& toggle = *screen.GetTransform().Find("Row/Toggle")->GetGameObject().GetComponent<Toggle>();
    EXPECT_FALSE(toggle.graphic->IsEnabled());
    const Slider& slider = *screen.GetTransform().Find("Row/Slider")->GetGameObject().GetComponent<Slider>();
    // The fill shows the value's place within its range, not the value over the maximum: (2 - 1) /
    // (5 - 1) = 0.25.
    EXPECT_FLOAT_EQ(slider.fillRect->GetAnchorMax().x, 0.25f);
    const Text& label = *screen.GetTransform().Find("Row/Button")->GetGameObject().GetComponent<Text>();
    EXPECT_EQ(label.alignment, _TextAnchor::MiddleCenter);

    content.Write("prefabs/UI/Broken.json", R"({ "name": "Broken",
      "components": [ { "type": "CanvasScaler", "uiScaleMode": "Stretch" } ] })");
    GameObject* broken = nullptr;
    // An unknown enum name has to fail the load with a message that quotes the bad value and lists
    // the accepted ones.
    EXPECT_NE(Content::LoadTemplate("UI/Broken", broken)
                  .find("unknown value \"Stretch\", expected one of: ConstantPixelSize, ScaleWithScreenSize"),
              std::string::npos);
}

}  // namespace
}  // namespace citadel
