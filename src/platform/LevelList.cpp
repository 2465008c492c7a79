#include "platform/LevelList.h"

#include <algorithm>

namespace citadel {

const LevelEntry* LevelList::Find(const std::string& name) const {
    auto found =
        std::find_if(levels.begin(), levels.end(), [&](const LevelEntry& entry) { return entry.name == name; });
    return found == levels.end() ? nullptr : &*found;
}

}  // namespace citadel
