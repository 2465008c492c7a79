#pragma once

#include <array>
#include <cstddef>

namespace citadel {

// The keys of the save store, spelled exactly as saves written by every earlier version of the game spell them
// ("MissileCrift" and "AchivementGear" included): a renamed key would read as a new player's.
struct SaveKeys {
    static constexpr const char* gear = "Gear";
    static constexpr const char* ads = "Ads";
    static constexpr const char* tutorial = "Tutorial";
    static constexpr const char* rate = "Rate";
    static constexpr const char* googlePlay = "GooglePlay";
    static constexpr const char* currentLevel = "CurrentLevel";
    static constexpr const char* achivementGear = "AchivementGear";
    static constexpr const char* checkLv5 = "CheckLv5";
    static constexpr const char* audio = "Audio";
    static constexpr const char* atomBomb = "AtomBomb";
    static constexpr const char* iceTower = "IceTower";
    static constexpr const char* fireTower = "FireTower";
    static constexpr const char* spineTime = "spineTime";
    static constexpr const char* adsRewardCount = "AdsRewardCount";
    static constexpr const char* giftCollect = "GiftCollect";
    static constexpr const char* timeError = "TimeError";
    // The daily gift's reference time, in local calendar values.
    static constexpr const char* yearNow = "YearNow";
    static constexpr const char* monthNow = "MonthNow";
    static constexpr const char* dayNow = "DayNow";
    static constexpr const char* hourNow = "HourNow";
    static constexpr const char* minuteNow = "MinuteNow";

    // The permanent upgrade levels in their fixed order: the first 28 are the digits of the cloud-save string,
    // the four tree keys came later and are written by a first-run group of their own.
    static constexpr std::array<const char*, 32> upgrades = {
        "GoldMine",      "GoldCooldown", "GunRange",  "GunDamage",  "GunCrit",      "GunMiniStun",     "SlowRange",
        "SlowCooldown",  "SlowDamage",   "SlowTime",  "SlowAoe",    "MissileRange", "MissileCooldown", "MissileDamage",
        "MissileCrift",  "MissileStun",  "FireRange", "FireDamage", "FireCrit",     "FireStun",        "LaserRange",
        "LaserCooldown", "LaserDamage",  "LaserCrit", "Laser1Kill", "AtomTime",     "AtomDamage",      "AtomAoeRange",
        "TreeRange",     "TreeDamage",   "TreeCrit",  "TreeStun"};
    static constexpr size_t cloudUpgradeCount = 28;
};

}  // namespace citadel
