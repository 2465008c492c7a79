/*
 * Checks the pool of message lines: how a text gets a line, where that line is placed, and how it
 * pops, holds and fades out. Messages arrive through UIMessage::DisplayMessage or the
 * Citadel::OnGameMessage event, and the newest line becomes the panel's first child. The fades are
 * run by UIMainControl, so the fixture adds one beside the panel and the tests step frames to let
 * them progress.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/core/BattleTestScene.h"
#include "battle/core/Citadel.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Content.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "ui/battle/UIMainControl.h"
#include "ui/battle/UIMessage.h"

namespace citadel {
namespace {

using test::BattleTestScene;
using test::kFrame;

// The authored message panel on a battle canvas beside the interface controller that runs its fades.
class UIMessageTest : public ::testing::Test {
protected:
    // The controller is added ahead of the panel. A failed assertion in here keeps the test body
    // from running, so the tests can use `panel` without checking it.
    void SetUp() override {
        Screen::SetSize(1280, 720);
        scene.Add<UIMainControl>("UIMainControl");
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject* prefab = Content::GetTemplate("UI/Messages");
        ASSERT_NE(prefab, nullptr);
        panel = Instantiate(*prefab, &canvas.GetTransform()).GetComponent<UIMessage>();
        ASSERT_NE(panel, nullptr);
        scene.engine.Frame(kFrame);
    }
    void TearDown() override { Time::SetTimeScale(1); }
    void RunReal(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) scene.engine.Frame(kFrame);
    }
    // Reads by sibling order, which is the order on display and not that of msgList: child 0 is
    // the latest message.
    const GameObject& Child(size_t index) const { return panel->GetTransform().GetChild(index).GetGameObject(); }
    static const std::string& LabelOf(const GameObject& item) { return item.GetComponent<Text>()->text; }

    BattleTestScene scene;
    UIMessage* panel = nullptr;
};

TEST_F(UIMessageTest, FifteenLinesWaitHiddenAndAFullPoolGrows) {
    ASSERT_EQ(panel->msgList.size(), 15u);
    EXPECT_EQ(panel->msgList[0].rootObj->name, "TextMessage");
    EXPECT_EQ(panel->msgList[14].rootObj->name, "TextMessage15");
    for (const UIMsgItem& item : panel->msgList) EXPECT_FALSE(item.rootObj->IsActiveSelf());

    // No frame passes between the messages, so all fifteen lines are still taken when the
    // sixteenth arrives and the pool has to add one.
    for (int i = 1; i <= 16; ++i) UIMessage::DisplayMessage("message " + std::to_string(i));
    ASSERT_EQ(panel->msgList.size(), 16u);
    EXPECT_EQ(panel->msgList[15].rootObj->name, "TextMessage16");
    EXPECT_EQ(LabelOf(Child(0)), "message 16");
}

TEST_F(UIMessageTest, ASecondRefusalTakesASecondLineAheadOfTheFirst) {
    Citadel::OnGameMessage("Insufficient Resource");
    scene.engine.Frame(kFrame);
    // Read back without another frame: the new line is in place as soon as the event returns.
    Citadel::OnGameMessage("Invalid build position");
    EXPECT_EQ(LabelOf(Child(0)), "Invalid build position");
    EXPECT_EQ(LabelOf(Child(1)), "Insufficient Resource");
    EXPECT_TRUE(Child(0).IsActiveSelf());
    EXPECT_TRUE(Child(1).IsActiveSelf());
    EXPECT_NE(&Child(0), &Child(1));
}

// Quick taps on a refused action repeat its refusal: the line showing it starts over instead of new copies piling
// up, at any point of its display, even while it fades out. Another text still gets a line of its own.
TEST_F(UIMessageTest, ARepeatedMessageStartsItsLineOverInsteadOfStacking) {
    // The moments fall before any frame has passed, in the middle of the display, and during the
    // fade out.
    for (const float shownFor : {0.0f, 0.3f, 1.5f}) {
        SCOPED_TRACE(shownFor);
        UIMessage::DisplayMessage("Insufficient Resource");
        RunReal(shownFor);
        UIMessage::DisplayMessage("Insufficient Resource");
        UIMessage::DisplayMessage("Insufficient Resource");
        // Had the old display kept running after 1.5 seconds, it would be at 2.0 by now and nearly
        // faded away; full alpha shows that it was started afresh.
        RunReal(0.5f);
        int showing = 0;
        for (const UIMsgItem& item : panel->msgList)
            if (item.rootObj->IsActiveSelf() && item.label->text == "Insufficient Resource") {
                ++showing;
                EXPECT_FLOAT_EQ(item.canvasG->alpha, 1) << "the repeat shows the line fully again";
            }
        EXPECT_EQ(showing, 1);
        // Long enough for the line to run out, so the next round begins with nothing showing.
        RunReal(3);
    }
    UIMessage::DisplayMessage("Insufficient Resource");
    UIMessage::DisplayMessage("Invalid build position");
    UIMessage::DisplayMessage("Insufficient Resource");
    EXPECT_EQ(LabelOf(Child(0)), "Insufficient Resource") << "the repeat comes to the top";
    EXPECT_EQ(LabelOf(Child(1)), "Invalid build position");
    // The third child staying hidden shows that the repeat moved its line up instead of taking
    // another.
    EXPECT_FALSE(Child(2).IsActiveSelf());
    RunReal(3);
    for (const UIMsgItem& item : panel->msgList) EXPECT_FALSE(item.rootObj->IsActiveSelf());
}

TEST_F(UIMessageTest, ALinePopsAndFadesInRealTimeWhileTheBattleIsFrozen) {
    Time::SetTimeScale(0);
    UIMessage::DisplayMessage("Paused");
    const UIMsgItem& item = panel->msgList[0];
    RunReal(0.1f);
    EXPECT_GT(item.rootObj->GetTransform().GetLocalScale().x, 1.15f);  // zoomed
    RunReal(0.5f);
    EXPECT_FLOAT_EQ(item.canvasG->alpha, 1);
    EXPECT_NEAR(item.rootObj->GetTransform().GetLocalScale().x, 1, 0.02f);
    RunReal(0.8f);  // half-way through the fade out
    EXPECT_TRUE(item.rootObj->IsActiveSelf());
    EXPECT_LT(item.canvasG->alpha, 0.8f);
    // 0.1 + 0.5 + 0.8 + 0.7 = 2.1 seconds in all, by when the line has finished and gone back to
    // being hidden.
    RunReal(0.7f);
    EXPECT_FALSE(item.rootObj->IsActiveSelf());
}

}  // namespace
}  // namespace citadel
