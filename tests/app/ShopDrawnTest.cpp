// The shop drawn as the player sees it: the store's dialog over the shop, the row of the bought level and the
// balance after the purchase, and the message window of a Gear pack.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/DrawnTest.h"
#include "app/HeadlessSession.h"
#include "app/Screenshot.h"
#include "platform/ScratchDirectory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Text.h"
#include "platform/local/PurchaseDialog.h"
#include "progression/SaveKeys.h"
#include "progression/ShopMenu.h"
#include "progression/ShopUpgradeItem.h"
#include "progression/UpdateFunds.h"

namespace citadel {
namespace {

using test::PixelsDiffering;

// Each simulated frame lasts this long whatever the speed of the machine, so waits and clicks take
// the same number of frames on every run.
constexpr float kFrame = 1.0f / 60.0f;

RectTransform::Rect RectOf(const GameObject& element) { return element.GetComponent<RectTransform>()->GetWorldRect(); }

class ShopDrawnTest : public test::DrawnTest {
protected:
    void SetUp() override {
        DrawnTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it is
        // checked here before a session is built on top of it.
        if (IsSkipped() || HasFatalFailure()) return;
        HeadlessOptions options;
        options.dataDir = data.Path().string();
        options.screenSize = {1280, 720};
        session = std::make_unique<HeadlessSession>(options);
        ASSERT_EQ(session->Error(), "");
        ASSERT_EQ(GetEngine().Scenes().LoadSceneNow("Start"), "");
        Run(0.1f);
        // The Gear is written after Start has run and before ShopScreen loads, so the shop opens
        // with 1000 as its balance.
        session->Save().SaveInt(1000, SaveKeys::gear);
        ASSERT_EQ(GetEngine().Scenes().LoadSceneNow("ShopScreen"), "");
        Run(2.2f);  // the balance has counted up to the saved Gear
    }
    void TearDown() override {
        // The session goes before the base class tears down, the reverse of the order in SetUp.
        session.reset();
        DrawnTest::TearDown();
    }

    Engine& GetEngine() { return session->GetEngine(); }
    void Run(float seconds) {
        // The loop steps until the summed time reaches the wish, so part of a frame becomes a
        // whole one; 2.2 s takes about 132 frames.
        for (float t = 0; t < seconds; t += kFrame) GetEngine().Frame(kFrame);
    }
    void Click(const GameObject& element) {
        // The assertion returns only from Click: a hidden element is reported as a failure, yet
        // the calling test runs on.
        ASSERT_TRUE(element.IsActive()) << element.name << " is hidden";
        Input::SetMousePosition(RectOf(element).Center());
        // Press and release fall in separate frames, so the engine sees the button go down in one
        // and up in the next.
        Input::PressMouseButton(0);
        GetEngine().Frame(kFrame);
        Input::ReleaseMouseButton(0);
        GetEngine().Frame(kFrame);
    }
    Picture Take(const char* dumpName) {
        Picture picture = DrawnTest::Take(GetEngine().Scenes());
        // The variable holds a path prefix: with "out/shop" the first picture goes to
        // "out/shop-before.png". The result of the write is dropped, so a failed dump does not
        // fail the test.
        if (const char* dump = std::getenv("CITADEL_DUMP_SHOP")) (void)picture.WritePng(std::string(dump) + dumpName);
        return picture;
    }

    test::ScratchDirectory data;
    std::unique_ptr<HeadlessSession> session;
};

TEST_F(ShopDrawnTest, AnUpgradeBoughtThroughTheDialogShowsInItsRowAndTheBalance) {
    ShopMenu& shop = *GetEngine().Scenes().FindObjectOfType<ShopMenu>();
    for (GameObject* tab : shop.Tabs())
        if (tab->name == "Gun") Click(*tab);
    const ShopUpgradeItem* row = nullptr;
    for (ShopUpgradeItem* item : shop.Rows())
        if (item->Key() == "GunRange") row = item;
    ASSERT_NE(row, nullptr);
    const GameObject& gear = GetEngine().Scenes().FindObjectOfType<UpdateFunds>()->label->GetGameObject();
    // Taken once the Gun tab is open, so that later differences come from the purchase and not
    // from the change of tab.
    const Picture before = Take("-before.png");

    Click(*row->buyButton);
    const PurchaseDialog* dialog = GetEngine().Scenes().FindObjectOfType<PurchaseDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleText->text, "Gun range, level 1");
    EXPECT_EQ(dialog->priceText->text, "100 gear");
    const Picture asking = Take("-dialog.png");
    const RectTransform::Rect panel = RectOf(dialog->titleText->GetTransform().GetParent()->GetGameObject());
    // The panel's area is its pixel count, and more than half of it must change: a panel of 400 by
    // 200 needs over 40000 differing pixels.
    EXPECT_GT(PixelsDiffering(before, asking, panel), panel.Size().x * panel.Size().y / 2) << "the dialog is drawn";

    Click(*dialog->confirmButton);
    // Long enough for the balance to finish counting down before the picture is taken.
    Run(2.2f);
    const Picture after = Take("-after.png");
    EXPECT_EQ(row->levelText->text, "Level 1 of 4");
    EXPECT_EQ(gear.GetComponent<Text>()->text, "900");
    EXPECT_GT(PixelsDiffering(before, after, RectOf(row->levelText->GetGameObject())), 0u)
        << "the row shows the level bought";
    EXPECT_GT(PixelsDiffering(before, after, RectOf(gear)), 0u) << "the balance shows the price taken";
    // The purchase leaves the first tab as it was, so even one differing pixel there counts as a
    // failure.
    EXPECT_EQ(PixelsDiffering(before, after, RectOf(*shop.Tabs().front())), 0u) << "the dialog is gone";
}

TEST_F(ShopDrawnTest, AGearPackShowsItsMessageOverTheShop) {
    ShopMenu& shop = *GetEngine().Scenes().FindObjectOfType<ShopMenu>();
    const Picture before = Take("-pack-before.png");
    Click(*shop.productButtons.front().button);
    Click(*GetEngine().Scenes().FindObjectOfType<PurchaseDialog>()->confirmButton);
    Run(0.2f);
    const Picture message = Take("-pack-message.png");
    ASSERT_TRUE(shop.messageWindow->IsActive());
    const RectTransform::Rect okRect = RectOf(*shop.messageCloseButton);
    EXPECT_GT(PixelsDiffering(before, message, okRect), okRect.Size().x * okRect.Size().y / 2);
    Click(*shop.messageCloseButton);
    Run(2.2f);
    const Picture closed = Take("-pack-closed.png");
    // Only the button's rectangle is compared, because the balance has risen and the whole picture
    // could not match.
    EXPECT_EQ(PixelsDiffering(before, closed, okRect), 0u) << "the window is gone";
    // The first pack adds 2000 to the 1000 saved in SetUp.
    EXPECT_EQ(session->Save().LoadInt(SaveKeys::gear), 3000);
}

}  // namespace
}  // namespace citadel
