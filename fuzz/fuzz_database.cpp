// Databases as a hostile author writes them: each input is read as every database of the game, and counts as
// accepted when at least one of them reads it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "FuzzContent.h"
#include "FuzzTally.h"
#include "battle/abilities/AbilityDB.h"
#include "battle/abilities/PerkDB.h"
#include "battle/core/ResourceDB.h"
#include "battle/field/CreepDB.h"
#include "battle/field/TowerDB.h"
#include "battle/units/DamageTableDB.h"
#include "platform/LevelList.h"
#include "platform/engine/Content.h"

namespace {

constexpr const char* kFile = "DB_Citadel/Fuzz";

template <class T>
bool Read() {
    T record;
    return citadel::Content::LoadRecord(kFile, record).empty();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    citadel::fuzz::Silence();
    citadel::fuzz::FuzzTally::Start("database");
    citadel::fuzz::FuzzRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    citadel::fuzz::WriteInput(citadel::fuzz::FuzzRoot() / (std::string(kFile) + ".json"), data, size);
    // Every database reads it, also after one has accepted it.
    const bool read[] = {Read<citadel::TowerDB>(),       Read<citadel::CreepDB>(),   Read<citadel::ResourceDB>(),
                         Read<citadel::DamageTableDB>(), Read<citadel::AbilityDB>(), Read<citadel::PerkDB>(),
                         Read<citadel::LevelList>()};
    citadel::fuzz::FuzzTally::Count(std::any_of(std::begin(read), std::end(read), [](bool each) { return each; }));
    return 0;
}
