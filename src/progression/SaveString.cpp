#include "progression/SaveString.h"

#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "platform/LevelProfile.h"
#include "platform/SaveStore.h"
#include "progression/ShopCatalog.h"

namespace citadel {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A character as a message can show it: bytes that are not printable ASCII are named by their value.
std::string Shown(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7f ? fmt::format("'{}'", c) : fmt::format("the byte 0x{:02X}", byte);
}

// Characters count from 1 in the messages, as a player counts them.
std::string ExpectSpace(const std::string& text, size_t at) {
    if (text[at] == ' ') return "";
    return fmt::format("Character {} of the save string must be a space, not {}.", at + 1, Shown(text[at]));
}

std::string ParseLevels(const std::string& text, SaveString& parsed) {
    for (size_t i = 0; i < SaveKeys::cloudUpgradeCount; ++i) {
        const char c = text[SaveString::levelsAt + i];
        if (!IsDigit(c))
            return fmt::format("The level of \"{}\" (character {}) must be a digit, not {}.", SaveKeys::upgrades[i],
                               i + 1, Shown(c));
        parsed.levels[i] = c - '0';
    }
    return "";
}

std::string ParseHighestLevel(const std::string& text, SaveString& parsed) {
    const char tens = text[SaveString::highestLevelAt];
    const char ones = text[SaveString::highestLevelAt + 1];
    if (!IsDigit(tens) || !IsDigit(ones))
        return fmt::format("The highest level (characters {} and {}) must be two digits, not {} and {}.",
                           SaveString::highestLevelAt + 1, SaveString::highestLevelAt + 2, Shown(tens), Shown(ones));
    parsed.highestLevel = (tens - '0') * 10 + (ones - '0');
    return "";
}

// The whole run of digits after the second space is the amount, so a Gear longer than twelve digits cannot be
// read as its last twelve.
std::string ParseGear(const std::string& text, SaveString& parsed) {
    int64_t gear = 0;
    for (size_t i = SaveString::gearAt; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return fmt::format("The Gear amount (from character {} on) must be digits only, not {} at character {}.",
                               SaveString::gearAt + 1, Shown(text[i]), i + 1);
        gear = gear * 10 + (text[i] - '0');
        if (gear > std::numeric_limits<int>::max()) {
            const size_t first = text.find_first_not_of('0', SaveString::gearAt);
            return fmt::format("The Gear amount {} is more than a save can hold ({}).", text.substr(first),
                               std::numeric_limits<int>::max());
        }
    }
    parsed.gear = static_cast<int>(gear);
    return "";
}

}  // namespace

SaveString SaveString::FromStore(const SaveStore& save, int highestLevel) {
    SaveString saved;
    for (size_t i = 0; i < SaveKeys::cloudUpgradeCount; ++i) saved.levels[i] = save.LoadInt(SaveKeys::upgrades[i]);
    saved.highestLevel = highestLevel;
    saved.gear = save.LoadInt(SaveKeys::gear);
    return saved;
}

// A value no shop sells (an edited save) is written as it is; the reader refuses what is not one digit.
std::string SaveString::Text() const {
    std::string text;
    for (const int level : levels) text += std::to_string(level);
    return text + fmt::format(" {:02} {}{}", highestLevel, filler, gear);
}

std::string SaveString::Parse(const std::string& text, SaveString& parsed) {
    if (text.size() < shortest)
        return fmt::format("The save string is too short: it has {} characters, at least {} are needed.", text.size(),
                           shortest);
    // In the order of the layout, so the first fault a reader would meet is the one named.
    std::string refusal = ParseLevels(text, parsed);
    if (refusal.empty()) refusal = ExpectSpace(text, firstSpaceAt);
    if (refusal.empty()) refusal = ParseHighestLevel(text, parsed);
    if (refusal.empty()) refusal = ExpectSpace(text, secondSpaceAt);
    if (refusal.empty()) refusal = ParseGear(text, parsed);
    return refusal.empty() ? parsed.Refusal() : refusal;
}

std::string SaveString::Refusal() const {
    for (size_t i = 0; i < SaveKeys::cloudUpgradeCount; ++i) {
        const int sold = ShopCatalog::Upgrades()[i].MaxLevel();
        if (levels[i] < 0 || levels[i] > sold)
            return fmt::format("The level of \"{}\" is {}, but the shop sells only {} level{} of it.",
                               SaveKeys::upgrades[i], levels[i], sold, sold == 1 ? "" : "s");
    }
    if (highestLevel < 0 || highestLevel > campaignLevels)
        return fmt::format("The highest level is {}, but the campaign ends with Level {}.", highestLevel,
                           campaignLevels);
    if (gear < 0) return fmt::format("The Gear amount {} is below zero.", gear);
    return "";
}

void SaveString::Restore(SaveStore& save, LevelProfile* levelProfile) const {
    {
        const SaveStore::Group group(&save);
        for (size_t i = 0; i < SaveKeys::cloudUpgradeCount; ++i) save.SaveInt(levels[i], SaveKeys::upgrades[i]);
        save.SaveInt(gear, SaveKeys::gear);
        save.SaveInt(1, SaveKeys::tutorial);
    }
    if (levelProfile == nullptr) return;
    for (int level = 1; level <= highestLevel; ++level) levelProfile->Unlock("Level " + std::to_string(level));
}

}  // namespace citadel
