// A twin-barrelled turret and two stationary targets from the content templates, placed in the proving-ground
// scene and run headless: the turret takes the nearer target, fires both barrels a fifth of a second apart once
// per cooldown until the target is destroyed, then turns to the other one.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/core/Citadel.h"
#include "battle/core/ObjectPoolManager.h"
#include "battle/units/ShootObject.h"
#include "battle/units/Unit.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kLate = 1.5 * kFrame;  // a wait ends at the first frame past its deadline

struct Shot {
    double time;
    std::string shootPoint;
    Unit* target;
    bool turretLeft;  // the turret's facing when the shot left
};

class TargetingScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::InitState(11);
        engine.Scenes().SetSource(&Content::LoadScene);
        ASSERT_EQ(engine.Scenes().LoadSceneNow("Proving Ground"), "");
        projectile = Content::GetTemplate("ShootObjects/Projectile");
        ASSERT_NE(projectile, nullptr);
        turret = Spawn("Units/Turret", {0, 0, 0});
        // The nearer target to the turret's left, the other to its right.
        nearTarget = Spawn("Units/Target", {-3, 0, 4});
        farTarget = Spawn("Units/Target", {5, 0, 5});
        ASSERT_TRUE(turret && nearTarget && farTarget);
        // What the tower initialisation does for a tower that attacks.
        turret->maskTarget = LayerMask::Of(Citadel::GetLayerCreep()).bits;
        turret->StartRoutine(turret->ScanForTargetRoutine());
        turret->StartRoutine(turret->TurretRoutine());
    }

    static Unit* Spawn(const std::string& name, glm::vec3 at) {
        GameObject* prefab = Content::GetTemplate(name);
        if (!prefab) return nullptr;
        GameObject* spawned = ObjectPoolManager::Spawn(prefab, at, glm::quat(1, 0, 0, 0));
        Unit* unit = spawned ? spawned->GetComponent<Unit>() : nullptr;
        if (unit) unit->Init();
        return unit;
    }

    // Runs `seconds` frame by frame, noting every projectile the pool puts into play.
    void Run(double seconds) {
        const Pool& pool =
            ObjectPoolManager::instance->poolList.at(static_cast<size_t>(ObjectPoolManager::GetPoolID(projectile)));
        const double end = Time::GameTime() + seconds - kFrame / 2;
        while (Time::GameTime() < end) {
            engine.Frame(kFrame);
            std::set<GameObject*> active;
            for (const Ref<GameObject>& entry : pool.activeList) {
                GameObject* object = entry.Get();
                if (!object) continue;
                active.insert(object);
                if (inFlight.contains(object)) continue;
                const ShootObject& fired = *object->GetComponent<ShootObject>();
                shots.push_back({Time::GameTime(), fired.shootPoint ? fired.shootPoint.Get()->name : "",
                                 fired.attInstance.tgtUnit.Get(), turret->Tleft});
            }
            inFlight = active;
        }
    }

    std::vector<Shot> ShotsAt(const Unit* target) const {
        std::vector<Shot> picked;
        for (const Shot& shot : shots)
            if (shot.target == target) picked.push_back(shot);
        return picked;
    }

    Engine engine;
    GameObject* projectile = nullptr;
    Unit* turret = nullptr;
    Unit* nearTarget = nullptr;
    Unit* farTarget = nullptr;
    std::vector<Shot> shots;
    std::set<GameObject*> inFlight;
};

TEST_F(TargetingScenarioTest, FiresBothBarrelsPerCooldownAtTheNearerTargetUntilItIsDestroyed) {
    Run(12);
    const std::vector<Shot> atNear = ShotsAt(nearTarget);
    // 20 hit points, 4 damage per cycle shared by the two barrels.
    ASSERT_EQ(atNear.size(), 10u);
    EXPECT_TRUE(nearTarget->IsDestroyed());
    for (size_t cycle = 0; cycle < atNear.size() / 2; ++cycle) {
        SCOPED_TRACE(cycle);
        const Shot& first = atNear[2 * cycle];
        const Shot& second = atNear[2 * cycle + 1];
        EXPECT_EQ(first.shootPoint, "ShootPoint L");
        EXPECT_EQ(second.shootPoint, "ShootPoint R");
        EXPECT_NEAR(second.time - first.time, 0.2, kLate);
        EXPECT_TRUE(first.turretLeft) << "the nearer target stands to the left";
        if (cycle == 0) continue;
        // The target is dropped after each shot: a fresh search and a fresh aim follow the cooldown.
        const double sinceLastCycle = first.time - atNear[2 * cycle - 2].time;
        EXPECT_GE(sinceLastCycle, 1.0 - kLate);
        EXPECT_LT(sinceLastCycle, 1.0 + 0.1 + 3 * kFrame);
    }
    const std::vector<Shot> atFar = ShotsAt(farTarget);
    ASSERT_GE(atFar.size(), 2u) << "the turret turned to the remaining target";
    EXPECT_GT(atFar.front().time, atNear.back().time);
    EXPECT_FALSE(atFar.front().turretLeft);
    EXPECT_LT(farTarget->HP, farTarget->GetFullHP());
    EXPECT_EQ(shots.size(), atNear.size() + atFar.size()) << "every shot had one of the two targets";
}

TEST_F(TargetingScenarioTest, AStunnedTurretHoldsFireUntilTheStunEnds) {
    Run(0.5);
    ASSERT_EQ(shots.size(), 2u);
    turret->ApplyStun(3);
    Run(3);
    EXPECT_EQ(shots.size(), 2u);
    Run(0.5);
    EXPECT_EQ(shots.size(), 4u);
}

}  // namespace
}  // namespace citadel
