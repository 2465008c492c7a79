/*
 * Merges placed meshes into one flat part list that keeps no pointer to its sources.
 */
#include "platform/engine/Mesh.h"

namespace citadel {

Mesh Mesh::Combine(const std::vector<CombineInstance>& instances) {
    Mesh merged;
    for (const CombineInstance& instance : instances) {
        if (instance.mesh == nullptr) continue;
        // The part's own transform applies first, then the instance's; the reverse order would
        // misplace turned or scaled parts.
        for (const Part& part : instance.mesh->parts)
            merged.parts.push_back({part.shape, instance.transform * part.transform});
    }
    return merged;
}

}  // namespace citadel
