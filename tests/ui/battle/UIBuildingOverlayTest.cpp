/*
 * Checks that the overlay gives each tower under construction a progress bar, keeps its value and
 * place up to date frame by frame, and frees it when building ends. StartBuilding announces a
 * tower through Citadel::OnTowerConstructing, and Shown lists the bars then in use.
 */
#include "ui/battle/UIBuildingOverlay.h"

#include <gtest/gtest.h>

#include "battle/core/Citadel.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/Slider.h"
#include "ui/battle/OverlayTestScene.h"

namespace citadel {
namespace {

using test::kFrame;

class UIBuildingOverlayTest : public test::OverlayTestScene {
protected:
    UnitTower& StartBuilding(glm::vec3 at) {
        GameObject& object = GameObject::Create("Tower");
        object.GetTransform().SetPosition(at);
        UnitTower& tower = object.AddComponent<UnitTower>();
        // State and progress are set before the event is raised, so listeners already find a tower
        // under construction.
        tower.construction = _Construction::Constructing;
        tower.buildProgress = 0.25f;
        Citadel::OnTowerConstructing(tower);
        return tower;
    }
    // Keeps the order of the overlay's list, so the first tower announced has index 0 and the
    // second index 1.
    std::vector<Slider*> Shown() const {
        std::vector<Slider*> shown;
        for (const Ref<Slider>& bar : Find<UIBuildingOverlay>("BuildingBars").buildingBarList)
            if (bar->GetGameObject().IsActiveSelf()) shown.push_back(bar.Get());
        return shown;
    }
};

TEST_F(UIBuildingOverlayTest, EachTowerUnderConstructionShowsItsProgressBelowItUntilItIsDone) {
    EXPECT_EQ(Find<UIBuildingOverlay>("BuildingBars").buildingBarList.size(), 20u);
    EXPECT_TRUE(Shown().empty());
    UnitTower& first = StartBuilding({0, 0, 0});
    UnitTower& second = StartBuilding({3, 0, 2});
    ASSERT_EQ(Shown().size(), 2u);
    second.buildProgress = 0.75f;
    scene.engine.Frame(kFrame);
    const Slider& secondBar = *Shown()[1];
    EXPECT_FLOAT_EQ(Shown()[0]->value, 0.25f);
    EXPECT_FLOAT_EQ(secondBar.value, 0.75f);
    const glm::vec2 expected = ScreenPoint(second.GetTransform().GetPosition(), {0, -20});
    EXPECT_NEAR(LocalPosition(secondBar).x, expected.x, 0.01f);
    EXPECT_NEAR(LocalPosition(secondBar).y, expected.y, 0.01f);

    // Covers two endings at once: one tower finishes and the other is destroyed while still
    // building. `second` must not be used after this.
    first.construction = _Construction::None;
    DestroyImmediate(second.GetGameObject());
    scene.engine.Frame(kFrame);
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
}  // namespace citadel
