#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/field/WPSection.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class GameObject;
class LineRenderer;
class PlatformTD;
struct SubPath;

// An authored route for creeps: waypoint 0 is the spawn point, the last one the destination. A waypoint on the
// platform layer is a walkable platform, crossed along a sub-path the platform routes around its towers.
class PathTD : public Component {
    CITADEL_COMPONENT(PathTD)
public:
    static constexpr const char* platformWithoutComponentText =
        "PathTD {}: waypoint {} is on the platform layer but has no PlatformTD; taken as a plain point";
    static constexpr const char* platformAtEndText =
        "PathTD {}: platform waypoint {} has no waypoint on one side; the platform's centre stands in for it";
    static constexpr const char* tooFewWaypointsText = "PathTD {}: a path needs at least two waypoints, has {}";
    static constexpr const char* badSectionText = "PathTD {}: no waypoint section {}";

    std::vector<Ref<GameObject>> wpList;
    std::vector<WPSection> wpSectionList;  // built at `Init`, one per waypoint
    bool isLinearPath = true;
    bool createPathLine = true;
    float dynamicOffset = 1;  // half-width of the creeps' random sideways offset
    bool loop = false;
    int32_t loopPoint = 0;

    void Fields(FieldVisitor& visitor) override;
    // Builds the sections; platforms register their crossings. Called once per battle, before creeps spawn.
    void Init();
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // A platform section's current route, or the waypoint's position for a plain section. Valid until the route
    // changes (`SubPath::onPathChangedE`) or the section is asked for again: walkers keep a copy
    // (`CopyWPSectionPath`) and re-read it when the route changes. Empty for an unknown section.
    std::span<const glm::vec3> GetWPSectionPath(int ID) const;
    // The same points into `into`, which keeps its memory: creeps take a section at every waypoint.
    void CopyWPSectionPath(int ID, std::vector<glm::vec3>& into) const;
    int GetPathWPCount() const { return static_cast<int>(wpList.size()); }
    bool IsLinearPath() const { return isLinearPath; }
    Ref<GameObject> GetSpawnPoint() const { return wpList.empty() ? Ref<GameObject>() : wpList.front(); }
    int GetLoopPoint() const { return loopPoint; }
    // Length from the end of section wpID - 1 to the destination along the current routes.
    float GetPathDistance(int wpID) const;

    // Half-width of the creeps' sideways offset: `dynamicOffset`, narrowed on a path across walkable platforms so
    // that a creep walking beside a route keeps out of the blocked cells next to it (`RouteClearance`).
    float GetDynamicOffsetRange() const;
    // The walkable platform crossed at section `ID`, nullptr for a plain section or an unknown one.
    PlatformTD* GetSectionPlatform(int ID) const;

    // The most points a section can hand a walker: a plain section is its waypoint, a platform's route visits each
    // node of the platform's graph at most once.
    size_t MostSectionPoints() const;

    // Every point of the path in walking order, platform routes included.
    std::vector<glm::vec3> AllPoints() const;

private:
    WPSection MakeSection(int index);
    glm::vec3 SectionEnd(int ID) const;
    void OnPathChanged(const SubPath& subPath);
    void RefreshPathLine();

    Ref<LineRenderer> pathLine;
    Subscription pathChangedSub;
};

}  // namespace citadel
