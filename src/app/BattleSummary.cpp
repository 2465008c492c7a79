#include "app/BattleSummary.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace citadel {

std::string BattleSummary::ToJson() const {
    nlohmann::ordered_json json;
    json["scene"] = scene;
    json["state"] = state;
    json["playerWon"] = playerWon;
    json["life"] = life;
    json["resources"] = resources;
    json["wave"] = wave;
    json["creepsKilled"] = creepsKilled;
    json["creepsArrived"] = creepsArrived;
    json["towersBuilt"] = towersBuilt;
    json["resourcesSpent"] = resourcesSpent;
    json["energy"] = std::round(energy * 1e3) / 1e3;
    json["abilitiesUsed"] = abilitiesUsed;
    json["perksPurchased"] = perksPurchased;
    json["frames"] = frames;
    // Milliseconds: the sum of float frame times drifts in the sixth decimal, which says nothing to a reader.
    json["gameSeconds"] = std::round(gameSeconds * 1e3) / 1e3;
    return json.dump();
}

}  // namespace citadel
