#pragma once

#include <string>

namespace citadel {

// What a level of a permanent upgrade does, in the words the shop shows: "Range +13%", "Fires every 0.8 s",
// "6% chance to stun". Worked out from the same tables the battle applies, so the shop cannot promise what the
// towers do not get.
class UpgradeEffect {
public:
    // A level the upgrade does not sell leaves the towers as built, and says so.
    static std::string Describe(const std::string& key, int level);

private:
    static std::string DescribeAtom(const std::string& key, int level);
};

}  // namespace citadel
