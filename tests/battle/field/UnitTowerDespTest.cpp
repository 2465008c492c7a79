/*
 * Checks the text that GetDespStats builds from a tower's stats, comparing whole strings so that
 * tabs, line breaks and the order of entries count too. A table pairs a tower kind and a function
 * that fills its first level with the expected text, and one loop builds a tower from each row. A
 * second test adds another level and a buff to show which stats the text is drawn from.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/field/UnitTower.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace citadel {
namespace {

// Towers of one kind with one authored level; no perks, buffs or resources are in play.
class UnitTowerDespTest : public ::testing::Test {
protected:
    void SetUp() override { engine.Scenes().CreateScene("Battle"); }

    // The object is inactive while the component is added, so the tower wakes at SetActive(true)
    // with its kind and stats already in place. InitTower is not called here.
    UnitTower& MakeTower(_TowerType type, const std::function<void(UnitStat&)>& author) {
        GameObject& object = GameObject::Create("Tower");
        object.SetActive(false);
        UnitTower& tower = object.AddComponent<UnitTower>();
        tower.type = type;
        author(tower.stats.emplace_back());
        object.SetActive(true);
        return tower;
    }

    Engine engine;
};

struct DespCase {
    const char* name;
    _TowerType type;
    std::function<void(UnitStat&)> author;
    const char* expected;
};

TEST_F(UnitTowerDespTest, AttackingTowersListDamageCooldownAndEveryEffectThatApplies) {
    const DespCase cases[] = {
        {"turret with crit, stun, slow and dot", _TowerType::Turret,
         [](UnitStat& s) {
             s.damageMin = 10.4f;
             s.damageMax = 19.5f;
             s.aoeRadius = 2;
             // A half in the second decimal goes up: 1.25 is exact in binary and the text reads
             // 1.3, where rounding half to even would give 1.2.
             s.cooldown = 1.25f;
             s.crit.chance = 0.1f;
             s.stun = Stun(0.2f, 1);
             s.slow = Slow(0.5f, 2.5f);
             // Three seconds at one tick per 0.5 s make 6 ticks of 2, the 12 damage in the text.
             s.dot = Dot(3, 0.5f, 2);
         },
         "Damage:\t\t 10-20 (AOE)\nCooldown:\t 1.3s\n"
         "\n10% Chance to score critical hit\n20% Chance to stuns target\nSlows target for 2.5 seconds"
         "\nDamage target by 12 over 3s"},
        {"min equal to max shows one number", _TowerType::AOE,
         [](UnitStat& s) {
             s.damageMin = 7;
             s.damageMax = 7;
         },
         "Damage:\t\t 7\nCooldown:\t 1.0s\n"},
        {"a mine lists no cooldown", _TowerType::Mine,
         [](UnitStat& s) {
             s.damageMin = 30;
             s.damageMax = 30;
             s.aoeRadius = 4;
         },
         "Damage:\t\t 30 (AOE)\n"},
        {"no damage, shield effects and instant kill", _TowerType::Turret,
         [](UnitStat& s) {
             // Zero damage drops the damage entry but not the line break before the cooldown, so
             // the expected text starts with one.
             s.damageMin = 0;
             s.damageMax = 0;
             s.cooldown = 2;
             s.damageShieldOnly = true;
             s.shieldBreak = 0.25f;
             s.shieldPierce = 0.5f;
             s.instantKill = InstantKill(0.06f, 0.3f);
         },
         "\nCooldown:\t 2.0s\n\nDamage target's shield only\n25% Chance to break shield\n50% Chance to pierce shield"
         "\n6% Chance to kill target instantly"},
        {"effects that cannot happen are left out", _TowerType::Turret,
         [](UnitStat& s) {
             s.damageMin = 5;
             s.damageMax = 6;
             s.stun = Stun(0.5f, 0);
             s.slow = Slow(0, 2);
             s.dot = Dot(3, 0, 2);  // no interval: it never ticks
             // A chance alone is not enough: with zero as the second argument the line disappears,
             // while 0.3 in the case above keeps it.
             s.instantKill = InstantKill(0.5f, 0);
         },
         "Damage:\t\t 5-6\nCooldown:\t 1.0s\n"},
        {"support buffs and slow regeneration", _TowerType::Support,
         [](UnitStat& s) {
             s.buff.damageBuff = 0.1f;
             s.buff.rangeBuff = 0.15f;
             s.buff.criticalBuff = 0.05f;
             // A rate below 1 HP a second is turned round: 1 / 0.25 gives 1 HP every 4 s, while
             // the 3 in the next case stays 3 HP every 1 s.
             s.buff.regenHP = 0.25f;
         },
         "Damage Buff: 10%\nRange Buff: 15%\nCritical Buff: 5%\n\nRegen 1HP every 4s"},
        {"support with regeneration only", _TowerType::Support, [](UnitStat& s) { s.buff.regenHP = 3; },
         "\nRegen 3HP every 1s"},
        {"support with cooldown, hit and dodge buffs", _TowerType::Support,
         [](UnitStat& s) {
             s.buff.cooldownBuff = 0.2f;
             s.buff.hitBuff = 0.3f;
             s.buff.dodgeBuff = 0.4f;
         },
         "\nCooldown Buff: 20%\nHit Buff: 30%\nDodge Buff: 40%\n"},
        {"resource tower", _TowerType::Resource, [](UnitStat& s) { s.rscGain = {7}; }, "Regenerate resource overtime"},
        {"block", _TowerType::Block, [](UnitStat&) {}, ""},
        {"a level's own text wins", _TowerType::Turret,
         [](UnitStat& s) {
             s.useCustomDesp = true;
             s.desp = "Burns everything";
         },
         "Burns everything"},
    };
    for (const DespCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MakeTower(c.type, c.author).GetDespStats(), c.expected);
    }
}

TEST_F(UnitTowerDespTest, TheLevelInForceIsDescribed) {
    UnitTower& tower = MakeTower(_TowerType::Turret, [](UnitStat& s) { s.damageMax = s.damageMin; });
    UnitStat& second = tower.stats.emplace_back();
    second.useCustomDesp = true;
    second.desp = "Level two";
    tower.damageBuffMul = 1;  // effective stats, not the authored ones
    EXPECT_EQ(tower.GetDespStats(), "Damage:\t\t 10\nCooldown:\t 1.0s\n");
    // Setting the index switches levels without an upgrade, as this fixture has no ResourceManager
    // to pay from.
    tower.currentActiveStat = 1;
    EXPECT_EQ(tower.GetDespStats(), "Level two");
}

}  // namespace
}  // namespace citadel
