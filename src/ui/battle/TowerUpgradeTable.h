#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace citadel {

class UIBuildButton;
class UnitStat;
class UnitTower;

// What each level of a permanent upgrade bought in the shop does to a tower line. The tower database holds seven
// lines of four towers in rising strength (gold mine, gun, slow, missile, fire, laser, tree); an upgrade writes
// absolute values into the first stat block of its line's towers, so applying it twice changes nothing more.
class TowerUpgradeTable {
public:
    static constexpr int kLineSize = 4;
    static constexpr int kEntryCount = 28;  // database entries the seven lines take

    // The field of a first stat block that an upgrade writes.
    enum class _Stat : int32_t {
        ResourceGain,  // gain of resource 0
        Cooldown,
        Range,
        DamageMin,
        DamageMax,
        CritChance,
        StunChance,
        SlowMultiplier,
        SlowDuration,
        AoeRadius,
        InstantKillChance,
    };

    // One value per tower of a line, in entry order.
    using LineValues = std::array<float, kLineSize>;

    // The values one stat takes at each level sold, `levels[i]` being level `firstLevel + i`.
    struct Write {
        _Stat stat;
        int firstLevel = 0;
        std::vector<LineValues> levels;
    };

    struct Upgrade {
        const char* key;            // the saved key, also the bar's field of the same name
        int UIBuildButton::*level;  // where the bar keeps the saved level
        int firstEntry;             // the line's first database entry
        std::vector<Write> writes;
    };

    // In the order the save store keeps the keys, which is also the order they are applied in.
    static const std::vector<Upgrade>& Upgrades();

    // Writes what `level` of `upgrade` gives into the first stat block of each tower of `line` (nullptr entries are
    // skipped). A level the upgrade does not list leaves the stats as they are.
    static void Apply(const Upgrade& upgrade, int level, std::span<UnitTower* const, kLineSize> line);

private:
    static void Set(UnitStat& stat, _Stat field, float value);
};

}  // namespace citadel
