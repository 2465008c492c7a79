// Databases as a hostile author writes them: each input is read as every database of the game.
#include <cstddef>
#include <cstdint>

#include "FuzzContent.h"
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
void Read() {
    T record;
    (void)citadel::Content::LoadRecord(kFile, record);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    citadel::fuzz::Silence();
    citadel::fuzz::FuzzRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    citadel::fuzz::WriteInput(citadel::fuzz::FuzzRoot() / (std::string(kFile) + ".json"), data, size);
    Read<citadel::TowerDB>();
    Read<citadel::CreepDB>();
    Read<citadel::ResourceDB>();
    Read<citadel::DamageTableDB>();
    Read<citadel::AbilityDB>();
    Read<citadel::PerkDB>();
    Read<citadel::LevelList>();
    return 0;
}
