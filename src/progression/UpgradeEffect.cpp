/*
 * Turns an upgrade key and level into a short phrase for the player. `Describe` looks the key up
 * in the tower table and passes the level's values, with the first level's as the base, to
 * `Phrase`; a key the table lacks goes to `DescribeAtom`, which reads the ability button's own
 * arrays. Percentages and spans are rounded before they are compared or printed, so float noise
 * does not reach the text.
 */
#include "progression/UpgradeEffect.h"

#include <cctype>
#include <cmath>

#include <spdlog/fmt/fmt.h>

#include "platform/engine/GameObject.h"
#include "ui/battle/TowerUpgradeTable.h"
#include "ui/battle/UIAbilityButton.h"

namespace citadel {
namespace {

using _Stat = TowerUpgradeTable::_Stat;
using LineValues = TowerUpgradeTable::LineValues;

constexpr const char* asBuiltText = "As built";

// Rounds rather than truncates: 1.13 - 1 may fall just under 0.13 in floating point and must still
// give 13.
int Percent(float fraction) { return static_cast<int>(std::lround(fraction * 100)); }

// A line's four towers, weakest to strongest, as one figure when they agree and a span when they do not.
std::string Span(const LineValues& values, float scale, const char* unit) {
    const float low = values.front() * scale;
    const float high = values.back() * scale;
    // Compared at the two decimals that get printed, so 0.801 and 0.804 give "0.8", not "0.8-0.8".
    if (std::lround(low * 100) == std::lround(high * 100))
        return fmt::format("{:g}{}", std::round(low * 100) / 100, unit);
    return fmt::format("{:g}-{:g}{}", std::round(low * 100) / 100, std::round(high * 100) / 100, unit);
}

// `what` is the stat's name in lower case.
std::string Increase(std::string what, const LineValues& values, const LineValues& base) {
    // Only the line's first tower is measured: 2.26 against a base of 2 gives 13. The base must
    // not be zero.
    const int percent = Percent(values.front() / base.front() - 1);
    if (percent == 0) return "Base " + what;
    // The cast to unsigned char is needed because `toupper` is undefined for negative values other
    // than EOF.
    what.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(what.front())));
    return fmt::format("{} +{}%", what, percent);
}

std::string Phrase(const std::string& key, _Stat stat, const LineValues& values, const LineValues& base) {
    switch (stat) {
        case _Stat::ResourceGain:
            return "Pays " + Span(values, 1, " gold") + " a round";
        case _Stat::Cooldown:
            // One stat serves two wordings, so the key decides between paying rounds and firing.
            return (key == "GoldCooldown" ? "A round every " : "Fires every ") + Span(values, 1, " s");
        case _Stat::Range:
            return Increase("range", values, base);
        case _Stat::DamageMin:
        case _Stat::DamageMax:
            return Increase("damage", values, base);
        case _Stat::CritChance:
            return Span(values, 100, "%") + " chance of a critical hit";
        case _Stat::StunChance:
            return Span(values, 100, "%") + " chance to stun";
        case _Stat::SlowMultiplier:
            return "Slows creeps to " + Span(values, 100, "%") + " of their speed";
        case _Stat::SlowDuration:
            return "Slows for " + Span(values, 1, " s");
        case _Stat::AoeRadius:
            return "Slows every creep near the target (radius " + Span(values, 1, ")");
        case _Stat::InstantKillChance:
            return Span(values, 100, "%") + " chance to destroy a creep outright";
    }
    // Reached only by a stat that has no case above.
    return asBuiltText;
}

}  // namespace

std::string UpgradeEffect::Describe(const std::string& key, int level) {
    for (const TowerUpgradeTable::Upgrade& upgrade : TowerUpgradeTable::Upgrades()) {
        if (key != upgrade.key) continue;
        // Damage writes its minimum and maximum alike; the first write speaks for the upgrade.
        const TowerUpgradeTable::Write& write = upgrade.writes.front();
        // With a first level of 1, level 3 reads entry 2, while level 0 gives -1 and falls to the
        // as-built text.
        const int index = level - write.firstLevel;
        if (index < 0 || index >= static_cast<int>(write.levels.size())) return asBuiltText;
        return Phrase(key, write.stat, write.levels[static_cast<size_t>(index)], write.levels.front());
    }
    return DescribeAtom(key, level);
}

std::string UpgradeEffect::DescribeAtom(const std::string& key, int level) {
    // This one check guards all three arrays, so the damages and radius factors need at least as
    // many entries as the cooldowns.
    if (level < 0 || level >= static_cast<int>(UIAbilityButton::kAtomCooldowns.size())) return asBuiltText;
    const size_t at = static_cast<size_t>(level);
    if (key == "AtomTime") return fmt::format("Ready again after {:g} s", UIAbilityButton::kAtomCooldowns[at]);
    if (key == "AtomDamage") return fmt::format("Deals {:g} damage", UIAbilityButton::kAtomDamages[at]);
    if (key == "AtomAoeRange") {
        // The factor multiplies the radius: 1.25 reads as +25%, and 1 as the base.
        const int percent = Percent(UIAbilityButton::kAtomRadiusFactors[at] - 1);
        return percent == 0 ? "Base blast radius" : fmt::format("Blast radius +{}%", percent);
    }
    return asBuiltText;
}

}  // namespace citadel
