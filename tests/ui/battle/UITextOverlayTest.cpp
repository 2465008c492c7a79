/*
 * Checks the floating numbers end to end: constructing a TextOverlay makes the UITextOverlay in
 * the scene show a pooled text, which rises, fades and goes back to the pool. Whether it shows at
 * all depends on a saved switch or, failing that, on the controller's flag.
 */
#include "ui/battle/UITextOverlay.h"

#include <gtest/gtest.h>

#include "battle/units/TextOverlay.h"
#include "platform/engine/Text.h"
#include "progression/UiDamageControl.h"
#include "ui/battle/OverlayTestScene.h"

namespace citadel {
namespace {

using test::kFrame;

class UITextOverlayTest : public test::OverlayTestScene {
protected:
    // Lists the active texts in pool order. Lines are taken from the front, so while none has
    // expired the last one is the newest.
    std::vector<Text*> Shown() const {
        std::vector<Text*> shown;
        for (const Ref<Text>& text : Find<UITextOverlay>("Texts").textOverlayList)
            if (text->GetGameObject().IsActiveSelf()) shown.push_back(text.Get());
        return shown;
    }
};

TEST_F(UITextOverlayTest, TheFontSizeScalesFromTheTemplateRoundingHalvesToEven) {
    struct Case {
        float scale;
        int fontSize;
    };
    // The template's size is 25: 37.5 becomes 38, while 12.5 becomes 12 and 62.5 becomes 62, each
    // going to the even neighbour.
    const Case cases[] = {{1, 25}, {1.5f, 38}, {0.5f, 12}, {2.5f, 62}};
    const glm::vec4 red{1, 0, 0, 1};
    for (const Case& c : cases) {
        TextOverlay(glm::vec3(0), "12", red, c.scale);
        EXPECT_EQ(Shown().back()->fontSize, c.fontSize) << c.scale;
        EXPECT_EQ(Shown().back()->color, red);
    }
    TextOverlay(glm::vec3(0), "3");
    EXPECT_EQ(Shown().back()->color, Find<UITextOverlay>("Texts").defaultColor);
}

TEST_F(UITextOverlayTest, TheSavedSwitchOverrulesTheControllerFlag) {
    struct Case {
        const char* what;
        bool hasSwitch;
        bool switchOn;
        bool controllerOn;
        bool shown;
    };
    const Case cases[] = {
        {"switch off, controller on", true, false, true, false},
        {"switch on, controller off", true, true, false, true},
        {"no switch, controller off", false, false, false, false},
        {"no switch, controller on", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& switchObject = GameObject::Create("DamageSwitch");
        // Without the component the object is still created but offers no switch, so the
        // controller's flag decides.
        if (c.hasSwitch) switchObject.AddComponent<UiDamageControl>().DamageUi = c.switchOn;
        control->enableTextOverlay = c.controllerOn;
        TextOverlay(glm::vec3(0), "7");
        EXPECT_EQ(Shown().size(), c.shown ? 1u : 0u);
        // Destroyed at once so that the next case can't find this switch; the 1.1 seconds after it
        // outlast a shown number, which empties the pool's display.
        DestroyImmediate(switchObject);
        scene.RunSeconds(1.1);
    }
}

TEST_F(UITextOverlayTest, ANumberRisesFadesAndIsClearedAfterItsDuration) {
    const TextOverlay overlay(glm::vec3(1, 0, 1), "25", 1.5f);
    Text& text = *Shown().front();
    scene.RunSeconds(0.4);
    const glm::vec2 base = ScreenPoint(overlay.pos, {0, 35});
    // 0.4 seconds at 100 pixels a second is 40.
    EXPECT_NEAR(LocalPosition(text).y - base.y, 40, 4);  // 100 pixels a second
    EXPECT_FLOAT_EQ(text.color.a, 1);
    scene.RunSeconds(0.35);
    EXPECT_NEAR(text.color.a, 0.5f, 0.05f);
    // 0.4 + 0.35 + 0.3 = 1.05 seconds in all. The text must then be hidden, emptied and back at
    // size 25, although the scale of 1.5 had enlarged it, so that the next number starts clean.
    scene.RunSeconds(0.3);
    EXPECT_FALSE(text.GetGameObject().IsActiveSelf());
    EXPECT_EQ(text.text, "");
    EXPECT_EQ(text.fontSize, 25);
}

}  // namespace
}  // namespace citadel
