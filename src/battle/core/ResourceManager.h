#pragma once

#include <span>
#include <string>
#include <vector>

#include "battle/core/ResourceCarry.h"
#include "battle/core/Rsc.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneSingleton.h"

namespace citadel {

// The player's in-battle currencies. Every cost and payment goes through here and is announced on
// `Citadel::onResourceE` as the list of signed changes. Resource lists have one entry per resource, in database
// order; the operations rewrite the list passed to them, so callers pass a list built for the call. A scene without
// a manager has no resources: it counts none, every cost is covered and gains and spending change nothing.
class ResourceManager : public Component {
    CITADEL_COMPONENT(ResourceManager)
public:
    static constexpr const char* mismatchText = "error, resource number doesnt match!    {}     {}";

    std::vector<Rsc> rscList;
    std::vector<int32_t> startingValueList;  // per level; missing entries keep the database default
    bool carryFromLastScene = false;
    bool enableRscGen = false;
    std::vector<float> rscGenRateList;  // per second, one per resource

    static inline SceneSingleton<ResourceManager> instance;
    // The amounts carried between the levels of this run; they survive scene loads, not the engine.
    static ResourceCarry& Carry();

    void Fields(FieldVisitor& visitor) override;
    void Init();
    void Start() override;
    void OnDestroy() override;

    static int GetResourceCount() { return static_cast<int>(GetResourceList().size()); }
    static const std::vector<Rsc>& GetResourceList();
    // -1 when every amount covers the cost, else the index of the first resource that is short; -99 when the
    // list does not have one entry per resource.
    static int HasSufficientResource(std::span<const int> rscL);
    static void SpendResource(std::span<int> rscL);
    // `mulL` are further gain multipliers per resource, added to the perks' (none when empty).
    static void GainResource(std::span<int> rscL, std::span<const float> mulL = {}, bool useMul = true);
    static void OnGameOver(bool flag);
    static void OnRestartLevel();

    // Scales a gain: entry i becomes round((perkGain[i] + mulL[i] + 1) * rscL[i]), halves away from 0. Without a
    // perk manager
    // (`perkGain` empty) the amounts stay as passed.
    static void ApplyMultipliers(std::span<int> rscL, std::span<const float> perkGain, std::span<const float> mulL);

private:
    void ChangeResource(std::span<int> rscL, int sign, std::span<const float> mulL, bool useMul);
    Routine RegenerationRoutine();
};

}  // namespace citadel
