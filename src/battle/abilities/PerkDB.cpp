/*
 * Reads the perk list through the field visitor, checks that prerequisites name listed perks and
 * hands out the database `Content` holds.
 */
#include "battle/abilities/PerkDB.h"

#include <algorithm>
#include <string>

#include "platform/engine/Content.h"

namespace citadel {
namespace {

FieldProblem MissingPrerequisite(const std::vector<Perk>& perks) {
    // Stops at the first bad id and reports the index of the perk naming it; an empty problem
    // means all were found.
    for (size_t i = 0; i < perks.size(); ++i)
        for (int32_t id : perks[i].prereq)
            if (std::none_of(perks.begin(), perks.end(), [id](const Perk& perk) { return perk.ID == id; }))
                return {i, "prereq names " + std::to_string(id) + ", which is not the ID of a perk in the list"};
    return {};
}

}  // namespace

void PerkDB::Fields(FieldVisitor& visitor) {
    visitor.Field("perkList", perkList);
    visitor.Check("perkList", [this] { return MissingPrerequisite(perkList); });
}

const PerkDB& PerkDB::Get() { return Content::Database<PerkDB>(resourcePath); }

}  // namespace citadel
