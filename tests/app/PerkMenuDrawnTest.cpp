/*
 * Plays a level in the running game, opens the perk menu and drives it with simulated mouse input,
 * checking labels, gold and rendered pictures. Control goes from the helpers that press, release
 * and advance frames into the engine, and results come back through static managers and the menu's
 * singleton. The steps depend on each other: gold spent by the first purchase is what makes the
 * second one fail, and closing the menu must start time again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/DrawnTest.h"
#include "app/Screenshot.h"
#include "battle/abilities/PerkManager.h"
#include "battle/core/ResourceManager.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "ui/battle/UIHUD.h"
#include "ui/battle/UIMessage.h"
#include "ui/battle/UIPerkMenu.h"

namespace citadel {
namespace {

using test::PixelsDiffering;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSharpenedRounds = 0;  // 40 gold, no prerequisite
constexpr int kRapidLoading = 1;     // needs Sharpened Rounds
constexpr int kProspector = 7;       // 50 gold, no prerequisite

// The step is added up in floating point, so 0.5 seconds means about 30 frames, not an exact
// count.
void RunFrames(Engine& engine, float seconds) {
    for (float t = 0; t < seconds; t += kFrame) engine.Frame(kFrame);
}

// Press and release each get a frame of their own; put into one frame, the interface would not see
// the button held and then let go.
void ClickAt(Engine& engine, glm::vec2 point) {
    Input::SetMousePosition(point);
    Input::PressMouseButton(0);
    engine.Frame(kFrame);
    Input::ReleaseMouseButton(0);
    engine.Frame(kFrame);
}

glm::vec2 CentreOf(const GameObject& element) { return element.GetComponent<RectTransform>()->GetWorldRect().Center(); }

// Inactive items are skipped, so a text left in an item that is no longer shown does not count.
bool MessageShows(const std::string& text) {
    for (const UIMsgItem& item : UIMessage::instance->msgList)
        if (item.rootObj->IsActive() && item.label->text == text) return true;
    return false;
}

// Level 1 with its 60 gold, the perk menu opened from the HUD and worked with the mouse as a player would.
class PerkMenuDrawnTest : public test::DrawnTest {
protected:
    // Searches by perk ID because the position in the list need not equal it. The result refers
    // into the menu's own list.
    static UIPerkItem& Item(int perkID) {
        for (UIPerkItem& item : UIPerkMenu::instance->itemList)
            if (item.perkID == perkID) return item;
        throw std::runtime_error("no item for perk " + std::to_string(perkID));
    }
};

TEST_F(PerkMenuDrawnTest, APerkIsBoughtWithGoldAndARefusalShowsItsReason) {
    PlayScene("Level 1", [&](Engine& engine) {
        const Picture battle = Take(engine.Scenes());
        UIHUD::OnPerkButton();
        RunFrames(engine, 0.5f);
        EXPECT_TRUE(UIPerkMenu::IsOn());
        EXPECT_EQ(Time::TimeScale(), 0) << "the battle waits behind the menu";
        const Picture opened = Take(engine.Scenes());
        if (const char* dump = std::getenv("CITADEL_DUMP_PERK_MENU")) (void)opened.WritePng(dump);
        const RectTransform::Rect menuRect = UIPerkMenu::instance->GetComponent<RectTransform>()->GetWorldRect();
        // The count must exceed a quarter of the menu's area: a 400 by 200 menu needs more than
        // 20000 changed pixels.
        EXPECT_GT(PixelsDiffering(battle, opened, menuRect), menuRect.Size().x * menuRect.Size().y / 4)
            << "the menu covers the battle";

        ClickAt(engine, CentreOf(*Item(kRapidLoading).rootObj));
        EXPECT_EQ(UIPerkMenu::instance->lbPerkReq->text, "Require: Sharpened Rounds");
        ClickAt(engine, CentreOf(*Item(kSharpenedRounds).rootObj));
        EXPECT_EQ(UIPerkMenu::instance->lbPerkName->text, "Sharpened Rounds");
        const RectTransform::Rect itemRect = Item(kSharpenedRounds).rectT->GetWorldRect();
        // Taken after the item was selected, so the later difference comes from the purchase and
        // not from the selection.
        const Picture before = Take(engine.Scenes());
        ClickAt(engine, CentreOf(*UIPerkMenu::instance->butPurchaseObj));
        EXPECT_TRUE(PerkManager::IsPerkPurchased(kSharpenedRounds));
        // 60 gold less the price of 40 leaves 20, too little for the 50 that Prospector costs
        // below.
        EXPECT_EQ(ResourceManager::GetResourceList()[0].value, 20);
        EXPECT_EQ(UIPerkMenu::instance->lbPerkPoint->text, "Points: 1");
        EXPECT_GT(PixelsDiffering(before, Take(engine.Scenes()), itemRect), 0u) << "the item shows it was bought";

        ClickAt(engine, CentreOf(*Item(kProspector).rootObj));
        ClickAt(engine, CentreOf(*UIPerkMenu::instance->butPurchaseObj));
        EXPECT_FALSE(PerkManager::IsPerkPurchased(kProspector));
        EXPECT_TRUE(MessageShows("Insufficient Gold"));
        EXPECT_EQ(ResourceManager::GetResourceList()[0].value, 20) << "a refusal spends nothing";

        ClickAt(engine, CentreOf(*UIPerkMenu::instance->butCloseObj));
        RunFrames(engine, 0.5f);
        EXPECT_FALSE(UIPerkMenu::IsOn());
        EXPECT_EQ(Time::TimeScale(), 1) << "the battle goes on";
        return "";
    });
}

}  // namespace
}  // namespace citadel
