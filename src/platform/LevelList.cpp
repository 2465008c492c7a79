/*
 * Describes the level list to a field visitor and checks its names against the content's scenes
 * and against the list itself. Each check stops at the first bad entry and returns its index with
 * a message.
 */
#include "platform/LevelList.h"

#include <algorithm>

#include "platform/engine/Content.h"

namespace citadel {
namespace {

FieldProblem MissingScene(const std::vector<LevelEntry>& levels) {
    // The binary search below relies on these names being in ascending order.
    const std::vector<std::string> scenes = Content::SceneNames();
    for (size_t i = 0; i < levels.size(); ++i)
        if (!std::binary_search(scenes.begin(), scenes.end(), levels[i].name))
            return {i, "\"" + levels[i].name + "\" is not a scene (no file scenes/" + levels[i].name + ".json)"};
    return {};
}

FieldProblem MissingUnlocker(const LevelList& list) {
    for (size_t i = 0; i < list.levels.size(); ++i) {
        const std::string& unlocker = list.levels[i].unlockedBy;
        // An empty unlocker means an open level, so it is not looked up.
        if (!unlocker.empty() && list.Find(unlocker) == nullptr)
            return {i, "unlockedBy names \"" + unlocker + "\", which is not in the list"};
    }
    return {};
}

}  // namespace

void LevelList::Fields(FieldVisitor& visitor) {
    visitor.Field("levels", levels);
    visitor.Check("levels", [this] { return MissingScene(levels); });
    visitor.Check("levels", [this] { return MissingUnlocker(*this); });
}

const LevelEntry* LevelList::Find(const std::string& name) const {
    auto found =
        std::find_if(levels.begin(), levels.end(), [&](const LevelEntry& entry) { return entry.name == name; });
    // Points into the vector, so adding or removing levels can leave it dangling.
    return found == levels.end() ? nullptr : &*found;
}

}  // namespace citadel
