// A seeded battle is the same battle on every run and in any company: its summary and a fingerprint of where it
// ended (every unit in play with its place and health, the resources, the life and the wave) match the values
// recorded here, played in a fresh engine and again after other battles ran in the same process. A change that
// alters play on purpose records the new values; any other change that moves them broke determinism or let one
// scene leak into the next.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "app/HeadlessRunner.h"
#include "battle/core/GameControl.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/SpawnManager.h"
#include "battle/units/Unit.h"
#include "platform/ScratchDirectory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace citadel {
namespace {

struct Played {
    std::string summary;
    uint64_t stateHash = 0;
};

// FNV-1a: small, fixed and the same on every machine, unlike `std::hash`.
uint64_t Fnv1a(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Rounded, so that the fingerprint tells battles apart rather than the last bits of a sum.
std::string FinalState() {
    std::string state =
        fmt::format("life {} wave {} resources", GameControl::GetPlayerLife(), SpawnManager::GetCurrentWaveID());
    for (const Rsc& rsc : ResourceManager::GetResourceList()) state += fmt::format(" {}", rsc.value);
    for (const Unit* unit : Engine::Current().Scenes().FindObjectsOfType<Unit>()) {
        const glm::vec3 position = unit->GetPosition();
        state += fmt::format("\n{} {:.3f} {:.3f} {:.3f} hp {:.2f} shield {:.2f}", unit->GetGameObject().name,
                             position.x, position.y, position.z, unit->HP, unit->shield);
    }
    return state;
}

Played Play(const std::string& scene, uint64_t seed, double seconds = -1) {
    test::ScratchDirectory data;
    HeadlessOptions options;
    options.scene = scene;
    options.seed = seed;
    options.seconds = seconds;
    options.dataDir = data.Path().string();
    options.bot = "basic";
    BattleSummary summary;
    Played played;
    const std::string error = HeadlessRunner(options).Run(summary, [&](Engine&) {
        played.stateHash = Fnv1a(FinalState());
        return std::string();
    });
    EXPECT_EQ(error, "");
    played.summary = summary.ToJson();
    return played;
}

void ExpectRecorded(const Played& played, const char* summary, uint64_t stateHash) {
    EXPECT_EQ(played.summary, summary);
    EXPECT_EQ(played.stateHash, stateHash) << std::hex << "0x" << played.stateHash;
}

constexpr char kLevel1Summary[] =
    R"({"scene":"Level 1","state":"Over","playerWon":true,"life":20,"resources":[40],"wave":5,"creepsKilled":56,)"
    R"("creepsArrived":0,"towersBuilt":23,"resourcesSpent":408,"energy":100.0,"abilitiesUsed":1,"perksPurchased":1,)"
    R"("frames":3280,"gameSeconds":54.667})";
constexpr uint64_t kLevel1Hash = 0x68a5ab7127df4842ull;

TEST(GoldenBattleScenarioTest, Level1WithTheBasicBotIsTheRecordedBattleBeforeAndAfterOtherScenes) {
    ExpectRecorded(Play("Level 1", 1), kLevel1Summary, kLevel1Hash);
    Play("Level 2", 2);
    Play("Level 05 EndLess", 3, 60);
    {
        SCOPED_TRACE("after Level 2 and the endless level in the same process");
        ExpectRecorded(Play("Level 1", 1), kLevel1Summary, kLevel1Hash);
    }
}

}  // namespace
}  // namespace citadel
