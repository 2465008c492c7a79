// The interface at the smallest, a middling and the largest landscape screen the game supports, on a battle (with
// its build bar, then its tower view open) and on every menu, the window resized between them while the scene
// runs. Checked from the layout (every panel whole on the screen, no two overlapping, buttons a finger wide, texts
// large enough to read) and from the picture (the panels are drawn where the layout put them, and nothing of the
// interface is drawn outside them).
#include <gtest/gtest.h>

#include <glm/vector_relational.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DrawnTest.h"
#include "app/Screenshot.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/field/BuildManager.h"
#include "battle/field/PlatformTD.h"
#include "battle/field/UnitTower.h"
#include "platform/SaveStore.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "platform/engine/UILayout.h"
#include "progression/BannerAds.h"
#include "progression/Menucontrol.h"
#include "ui/battle/UIBuildButton.h"
#include "ui/battle/UIHUD.h"
#include "ui/battle/UIMainControl.h"
#include "ui/battle/UIMessage.h"
#include "ui/battle/UITowerView.h"

namespace citadel {
namespace {

using test::PixelsDiffering;

using Rect = RectTransform::Rect;

constexpr float kFrame = 1.0f / 60.0f;
const glm::ivec2 kSizes[] = {{800, 360}, {1280, 720}, {2400, 1080}};
// The smallest side of a button and the smallest height of a line of text, in screen pixels: a finger and print a
// phone's player reads at arm's length, whatever the size of the screen.
constexpr float kFingerPixels = 45;
constexpr float kReadableTextPixels = 12;
// Sub-pixel edges and the one-pixel outline the front end may draw around a panel.
constexpr float kEdgeTolerance = 1.5f;

// One panel of a canvas: a top element and the box around everything of it that shows.
struct Panel {
    GameObject* object = nullptr;
    Rect box;
};

bool InPanel(const GameObject& object, const GameObject& top) {
    return &object == &top || object.GetTransform().IsChildOf(top.GetTransform());
}

bool Nested(const GameObject& a, const GameObject& b) {
    return a.GetTransform().IsChildOf(b.GetTransform()) || b.GetTransform().IsChildOf(a.GetTransform());
}

bool Shows(const UILayout::Element& element) {
    if (element.alpha < 0.02f) return false;
    const GameObject& object = *element.object;
    if (const Image* image = object.GetComponent<Image>(); image && image->IsActiveAndEnabled() && image->color.a > 0)
        return true;
    const Text* text = object.GetComponent<Text>();
    return text && text->IsActiveAndEnabled() && !text->text.empty();
}

Rect Union(const Rect& a, const Rect& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

bool Covers(const Rect& outer, const Rect& inner) {
    return glm::all(glm::lessThanEqual(outer.min, inner.min + kEdgeTolerance)) &&
           glm::all(glm::greaterThanEqual(outer.max, inner.max - kEdgeTolerance));
}

bool Overlap(const Rect& a, const Rect& b) {
    const Rect both = a.Intersect(b);
    return both.Size().x > kEdgeTolerance && both.Size().y > kEdgeTolerance;
}

// The box around everything of `top` that shows; nothing when nothing does.
std::optional<Rect> ShownBox(const GameObject& top, const std::vector<UILayout::Element>& elements) {
    std::optional<Rect> box;
    for (const UILayout::Element& element : elements) {
        if (!Shows(element) || !InPanel(*element.object, top)) continue;
        // A scroll view's window hides what scrolls out of it; the screen's edge hides what a player would miss,
        // so what runs past it still counts.
        const bool clippedByView = !Covers(element.clip, Canvas::ScreenRect());
        const Rect shown = clippedByView ? element.rect.Intersect(element.clip) : element.rect;
        box = box ? Union(*box, shown) : shown;
    }
    return box;
}

// The children of `parent` that show something, after those of the canvases drawn before. A child that fills the
// screen is a backdrop (a menu's background, the dimmer of a pause screen), which panels lie on by design: its own
// children are panels in its stead, and it hides the panels drawn before it.
void CollectPanels(const Transform& parent, const std::vector<UILayout::Element>& elements,
                   std::vector<Panel>& panels) {
    const Rect screen = Canvas::ScreenRect();
    for (size_t i = 0; i < parent.ChildCount(); ++i) {
        GameObject& top = parent.GetChild(i).GetGameObject();
        if (!top.IsActive() || top.name == "Overlays") continue;
        const std::optional<Rect> box = ShownBox(top, elements);
        if (!box) continue;
        if (box->Size().x < screen.Size().x - 1 || box->Size().y < screen.Size().y - 1) {
            panels.push_back({&top, *box});
            continue;
        }
        panels.clear();  // what a backdrop lies over is out of sight: the battle under its pause screen
        CollectPanels(top.GetTransform(), elements, panels);
    }
}

// The panels of every canvas. World-anchored displays (health bars, damage numbers) follow units over the map and
// are no panels.
std::vector<Panel> Panels() {
    std::vector<Panel> panels;
    for (Canvas* canvas : Canvas::InDrawOrder())
        CollectPanels(canvas->GetTransform(), UILayout::Collect(*canvas), panels);
    return panels;
}

void ExpectLaidOut(const std::vector<Panel>& panels) {
    const Rect screen = Canvas::ScreenRect();
    for (const Panel& panel : panels) {
        SCOPED_TRACE(panel.object->name);
        EXPECT_GE(panel.box.min.x, screen.min.x - kEdgeTolerance);
        EXPECT_GE(panel.box.min.y, screen.min.y - kEdgeTolerance);
        EXPECT_LE(panel.box.max.x, screen.max.x + kEdgeTolerance);
        EXPECT_LE(panel.box.max.y, screen.max.y + kEdgeTolerance);
    }
    for (size_t a = 0; a < panels.size(); ++a)
        for (size_t b = a + 1; b < panels.size(); ++b)
            EXPECT_FALSE(Overlap(panels[a].box, panels[b].box))
                << panels[a].object->name << " overlaps " << panels[b].object->name;
}

// No button of a panel lies over another, in one panel or across two: a finger would not know which it presses.
void ExpectButtonsApart(const std::vector<Panel>& panels) {
    std::vector<UILayout::Element> buttons;
    for (Canvas* canvas : Canvas::InDrawOrder())
        for (const UILayout::Element& element : UILayout::Collect(*canvas)) {
            const bool pressable =
                element.interactable && element.alpha >= 0.02f && element.object->GetComponent<Button>() != nullptr;
            if (pressable && std::any_of(panels.begin(), panels.end(),
                                         [&](const Panel& panel) { return InPanel(*element.object, *panel.object); }))
                buttons.push_back(element);
        }
    for (size_t a = 0; a < buttons.size(); ++a)
        for (size_t b = a + 1; b < buttons.size(); ++b)
            EXPECT_FALSE(Overlap(buttons[a].rect, buttons[b].rect) && !Nested(*buttons[a].object, *buttons[b].object))
                << "the button " << buttons[a].object->name << " overlaps " << buttons[b].object->name;
}

// The scale a text is drawn at within its canvas: its own and that of every element above it.
float ScaleInCanvas(const GameObject& object) {
    float scale = 1;
    for (const Transform* at = &object.GetTransform(); at && !at->GetGameObject().GetComponent<Canvas>();
         at = at->GetParent())
        scale *= std::abs(at->GetLocalScale().y);
    return scale;
}

// Sizes on the screen, after the canvas scaled its layout to it.
void ExpectFingersAndReadableTexts() {
    for (Canvas* canvas : Canvas::InDrawOrder()) {
        const float scale = canvas->ScaleFactor();
        for (const UILayout::Element& element : UILayout::Collect(*canvas)) {
            if (element.alpha < 0.02f) continue;
            const GameObject& object = *element.object;
            if (const Button* button = object.GetComponent<Button>(); button && element.interactable) {
                const glm::vec2 size = element.rect.Size();
                EXPECT_GE(std::min(size.x, size.y), kFingerPixels - 0.5f)
                    << object.name << " is no finger wide: " << size.x << " x " << size.y << " pixels";
            }
            if (const Text* text = object.GetComponent<Text>(); text && !text->text.empty()) {
                const float height = static_cast<float>(text->fontSize) * ScaleInCanvas(object) * scale;
                EXPECT_GE(height, kReadableTextPixels - 0.5f)
                    << object.name << " \"" << text->text << "\" is too small to read: " << height << " pixels";
            }
        }
    }
}

bool HasPanel(const std::vector<Panel>& panels, const std::string& name) {
    return std::any_of(panels.begin(), panels.end(), [&](const Panel& panel) { return panel.object->name == name; });
}

class ScreenLayoutDrawnTest : public test::DrawnTest {
protected:
    // Drawn where the layout put them: a panel's box changes when its panel is hidden, and nothing outside the boxes
    // does, so no element is drawn away from its panel, no text runs out of it.
    void ExpectDrawnWhereLaidOut(Engine& engine, const std::vector<Panel>& panels) {
        const Picture shown = Take(engine.Scenes());
        for (const Panel& panel : panels) panel.object->SetActive(false);
        const Picture hidden = Take(engine.Scenes());
        for (const Panel& panel : panels) panel.object->SetActive(true);
        const glm::ivec2 size = shown.Size();
        std::vector<size_t> changedInside(panels.size(), 0);
        size_t changedOutside = 0;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                const glm::vec4 d = glm::abs(shown.At({x, y}) - hidden.At({x, y}));
                if (std::max({d.r, d.g, d.b}) <= 0.02f) continue;
                const glm::vec2 point{x + 0.5f, y + 0.5f};
                bool inside = false;
                for (size_t i = 0; i < panels.size(); ++i) {
                    const Rect grown{panels[i].box.min - kEdgeTolerance, panels[i].box.max + kEdgeTolerance};
                    if (!grown.Contains(point)) continue;
                    inside = true;
                    ++changedInside[i];
                }
                if (!inside) ++changedOutside;
            }
        EXPECT_EQ(changedOutside, 0u) << "the interface draws outside its panels";
        for (size_t i = 0; i < panels.size(); ++i) {
            const glm::vec2 box = panels[i].box.Size();
            // A text box holds more air than ink: a line of small print marks a few hundredth of its box.
            EXPECT_GT(changedInside[i], std::max<size_t>(4, static_cast<size_t>(box.x * box.y / 400)))
                << panels[i].object->name << " is not drawn where it is laid out";
        }
    }

    void CheckAtEverySize(Engine& engine, const std::string& view, const std::string& expectedPanel) {
        for (const glm::ivec2 size : kSizes) {
            SCOPED_TRACE(view + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
            Screen::SetSize(size.x, size.y);
            for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
            const std::vector<Panel> panels = Panels();
            EXPECT_TRUE(HasPanel(panels, expectedPanel)) << expectedPanel << " does not show";
            ExpectLaidOut(panels);
            ExpectButtonsApart(panels);
            ExpectFingersAndReadableTexts();
            ExpectDrawnWhereLaidOut(engine, panels);
            if (const char* dump = std::getenv("CITADEL_DUMP_LAYOUT"))
                (void)Take(engine.Scenes())
                    .WritePng(std::string(dump) + "-" + view + "-" + std::to_string(size.x) + ".png");
        }
    }
};

void Click(Engine& engine, glm::vec2 at) {
    Input::SetMousePosition(at);
    Input::PressMouseButton(0);
    engine.Frame(kFrame);
    Input::ReleaseMouseButton(0);
    for (float t = 0; t < 0.5f; t += kFrame) engine.Frame(kFrame);
}

glm::vec2 OnScreen(glm::vec3 world) {
    const glm::vec3 point = Camera::main()->WorldToScreenPoint(world);
    return {point.x, point.y};
}

TEST_F(ScreenLayoutDrawnTest, TheBattleFitsEveryScreenWithItsBuildBarAndItsTowerView) {
    PlayScene("Level 1", [&](Engine& engine) {
        const PlatformTD* platform = engine.Scenes().FindObjectOfType<PlatformTD>();
        EXPECT_NE(platform, nullptr);
        const glm::vec3 tile = platform->GetTransform().GetPosition();
        Click(engine, OnScreen(tile));
        EXPECT_TRUE(UIBuildButton::GetInstance()->buildInfo.has_value());
        // A refusal shows, popping larger, and stays on through the tower view: it must sit clear of both.
        UIMessage::DisplayMessage("Insufficient Resource");
        CheckAtEverySize(engine, "build-bar", "BuildBar");

        Screen::SetSize(1280, 720);
        engine.Frame(kFrame);
        BuildInfo info;
        BuildManager::instance->CheckBuildPoint(glm::vec3(OnScreen(tile), 0), info);
        int gun = 0;
        while (gun + 1 < BuildManager::instance->GetTowerListCount() &&
               BuildManager::instance->GetSampleTower(gun)->type != _TowerType::Turret)
            ++gun;
        EXPECT_EQ(BuildManager::instance->BuildTower(gun, &info), "");
        for (float t = 0; t < 3; t += kFrame) engine.Frame(kFrame);
        Click(engine, OnScreen(tile));
        EXPECT_TRUE(UITowerView::IsOn());
        CheckAtEverySize(engine, "tower-view", "TowerView");
        // The panel stands beside the tower it shows, never over it.
        for (const glm::ivec2 size : kSizes) {
            Screen::SetSize(size.x, size.y);
            for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
            const Rect panel = UITowerView::instance->towerPanelRectT->GetWorldRect();
            EXPECT_FALSE(panel.Contains(OnScreen(UITowerView::instance->currentTower->GetPosition())))
                << size.x << "x" << size.y;
        }
        // Aiming an ability with the panel open: the hint and the cancel button join the ability bar.
        Citadel::OnAbilityTargetSelectModeE(true);
        CheckAtEverySize(engine, "aiming", "AbilityBar");
        Citadel::OnAbilityTargetSelectModeE(false);
        return "";
    });
}

// Three refusals at once with the build bar up: the stack of lines stays clear of its buttons.
TEST_F(ScreenLayoutDrawnTest, ThreeMessagesStandClearOfTheBuildBar) {
    PlayScene("Level 1", [&](Engine& engine) {
        const PlatformTD* platform = engine.Scenes().FindObjectOfType<PlatformTD>();
        EXPECT_NE(platform, nullptr);
        if (platform) Click(engine, OnScreen(platform->GetTransform().GetPosition()));
        EXPECT_TRUE(UIBuildButton::GetInstance()->buildInfo.has_value());
        for (const char* refusal : {"Insufficient Resource", "Invalid build position", "Insufficient perk point"})
            UIMessage::DisplayMessage(refusal);
        CheckAtEverySize(engine, "three-messages", "BuildBar");
        return "";
    });
}

// The game's store with its disk turned full: saves still land in the session, and there is a reason to show.
class FullDiskSave : public SaveStore {
public:
    explicit FullDiskSave(SaveStore& store) : store(store) {}
    bool HasKey(const std::string& key) const override { return store.HasKey(key); }
    int LoadInt(const std::string& key) const override { return store.LoadInt(key); }
    bool LoadBool(const std::string& key) const override { return store.LoadBool(key); }
    void SaveInt(int value, const std::string& key) override { store.SaveInt(value, key); }
    void SaveBool(bool value, const std::string& key) override { store.SaveBool(value, key); }
    std::string SaveProblem() const override { return full ? "the disk is full" : ""; }

    bool full = true;

private:
    SaveStore& store;
};

// The strip telling of a failed save, on every menu that has one, advertisements not removed: it takes the banner's
// place, clear of the main menu's version text and of each menu's panels, and the banner returns once saves land.
TEST_F(ScreenLayoutDrawnTest, TheFailedSaveStripFitsEveryMenu) {
    for (const char* scene : {"Start", "LevelSelect", "ShopScreen", "Settings", "DailyGift", "LuckySpin"}) {
        SCOPED_TRACE(scene);
        PlayScene(scene, [&](Engine& engine) {
            SaveStore* game = SaveStore::Current();
            EXPECT_NE(game, nullptr);
            if (!game) return "";
            FullDiskSave save(*game);
            SaveStore::SetCurrent(&save);
            for (float t = 0; t < 1; t += kFrame) engine.Frame(kFrame);
            CheckAtEverySize(engine, std::string("save-problem-") + scene, "SaveNotice");
            const bool banner = engine.Scenes().FindObjectOfType<BannerAds>() != nullptr;
            save.full = false;
            for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
            const std::vector<Panel> panels = Panels();
            EXPECT_FALSE(HasPanel(panels, "SaveNotice"));
            EXPECT_EQ(HasPanel(panels, "Banner"), banner);
            SaveStore::SetCurrent(game);
            return "";
        });
    }
}

// Each row of the buttons on screen is centred on it (the main menu's exit button keeps its corner).
void ExpectCentredRows() {
    struct Row {
        Rect box;
        std::string names;
    };
    std::map<int, Row> rows;  // by the rounded height of their centres
    for (Canvas* canvas : Canvas::InDrawOrder())
        for (const UILayout::Element& element : UILayout::Collect(*canvas)) {
            if (!element.interactable || !element.object->GetComponent<Button>() ||
                element.object->name == "ButtonExit")
                continue;
            const auto [row, added] =
                rows.try_emplace(static_cast<int>(std::lround(element.rect.Center().y)), element.rect);
            row->second.box = Union(row->second.box, element.rect);
            row->second.names += " " + element.object->name;
        }
    EXPECT_GE(rows.size(), 3u);
    for (const auto& [height, row] : rows)
        EXPECT_NEAR(row.box.Center().x, Canvas::ScreenRect().Center().x, 1) << "the row of" << row.names;
}

// The main menu's buttons stand in centred rows, with the offer to remove advertisements and once they are removed.
TEST_F(ScreenLayoutDrawnTest, TheMainMenuButtonsStandInCentredRows) {
    PlayScene("Start", [&](Engine& engine) {
        Transform* removeAds = nullptr;
        for (Canvas* canvas : Canvas::InDrawOrder())
            if (!removeAds) removeAds = canvas->GetTransform().Find("ButtonRemoveAds");
        EXPECT_NE(removeAds, nullptr);
        for (const bool adsRemoved : {false, true}) {
            if (removeAds) removeAds->GetGameObject().SetActive(!adsRemoved);
            for (const glm::ivec2 size : kSizes) {
                SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y) +
                             (adsRemoved ? ", advertisements removed" : ""));
                Screen::SetSize(size.x, size.y);
                for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
                ExpectCentredRows();
            }
        }
        return "";
    });
}

// Every menu, the battle's pause and result screens among them, with the panel that shows the menu is up.
struct MenuCase {
    const char* view;
    const char* scene;
    const char* panel;
    std::function<void(Engine&)> open;  // brings the menu up once the scene runs; nothing for a menu scene
};

const MenuCase menuCases[] = {
    {"main-menu", "Start", "ButtonPlay", {}},
    {"level-select", "LevelSelect", "Levels", {}},
    {"shop", "ShopScreen", "Upgrades", {}},
    {"settings", "Settings", "Cloud", {}},
    {"daily-gift", "DailyGift", "Gift", {}},
    {"lucky-spin", "LuckySpin", "Machine", {}},
    {"leaderboards", "Leaderboards", "Panel", {}},
    {"pause", "Level 1", "Panel", [](Engine& engine) { engine.Scenes().FindObjectOfType<Menucontrol>()->PauseFc(); }},
    {"perk-menu", "Level 1", "Details", [](Engine&) { UIMainControl::OnPerkMenu(); }},
    {"field-tip", "Level 2", "Tip", {}},
    {"countdown", "Level 2", "HUD",
     [](Engine& engine) {
         for (float t = 0; t < 5 && UIHUD::instance->txtCountdown->text.empty(); t += kFrame) engine.Frame(kFrame);
         EXPECT_FALSE(UIHUD::instance->txtCountdown->text.empty()) << "no countdown before the first wave";
     }},
    {"tutorial", "First Tutorial", "Tutorial", {}},
    {"victory", "Level 1", "Panel", [](Engine&) { GameControl::GameOver(true); }},
    {"defeat", "Level 1", "Panel", [](Engine&) { GameControl::GameOver(false); }},
};

TEST_F(ScreenLayoutDrawnTest, EveryMenuFitsEveryScreen) {
    for (const MenuCase& menu : menuCases) {
        SCOPED_TRACE(menu.view);
        PlayScene(menu.scene, [&](Engine& engine) {
            if (menu.open) menu.open(engine);
            for (float t = 0; t < 1; t += kFrame) engine.Frame(kFrame);
            CheckAtEverySize(engine, menu.view, menu.panel);
            return "";
        });
    }
}

}  // namespace
}  // namespace citadel
