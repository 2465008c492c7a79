/*
 * Turns a list of waypoint objects into sections and answers questions about the route they form.
 * `Init` must run first: it fills `wpSectionList`, which the section queries index, and registers
 * platform crossings with their platforms. A platform section's points stay with the platform and
 * are read at each call, so lengths and point lists follow the current route. While enabled, the
 * component listens for route changes and redraws its optional line from those points.
 */
#include "battle/field/PathTD.h"

#include <algorithm>

#include <spdlog/spdlog.h>
#include <glm/geometric.hpp>

#include "battle/core/Citadel.h"
#include "battle/field/PlatformTD.h"
#include "battle/field/RouteClearance.h"
#include "battle/field/SubPath.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LineRenderer.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(PathTD);

void PathTD::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("wpList", wpList);
    visitor.Field("createPathLine", createPathLine);
    visitor.Field("dynamicOffset", dynamicOffset, FieldRange::AtLeast(0));
    visitor.Field("loop", loop);
    visitor.Field("loopPoint", loopPoint, FieldRange::AtLeast(0));
}

void PathTD::Init() {
    // Empty references go first, since `MakeSection` dereferences its waypoint and its neighbours,
    // and section numbers must match indices in `wpList`.
    std::erase_if(wpList, [](const Ref<GameObject>& waypoint) { return !waypoint; });
    if (GetPathWPCount() < 2) spdlog::warn(tooFewWaypointsText, GetGameObject().name, GetPathWPCount());
    wpSectionList.clear();
    isLinearPath = true;
    for (int i = 0; i < GetPathWPCount(); ++i) wpSectionList.push_back(MakeSection(i));
    // Keeps the loop target on an existing section: with 5 waypoints a `loopPoint` of 9 becomes 4.
    if (loop) loopPoint = std::min(GetPathWPCount() - 1, loopPoint);
}

WPSection PathTD::MakeSection(int index) {
    WPSection section;
    section.waypointT = wpList[static_cast<size_t>(index)];
    GameObject& waypoint = *section.waypointT.Get();
    if (waypoint.layer != Citadel::GetLayerPlatform()) return section;
    PlatformTD* platform = waypoint.GetComponent<PlatformTD>();
    if (!platform) {
        spdlog::warn(platformWithoutComponentText, GetGameObject().name, index);
        return section;
    }
    const glm::vec3 centre = waypoint.GetTransform().GetPosition();
    const bool hasBefore = index > 0;
    const bool hasAfter = index + 1 < GetPathWPCount();
    if (!hasBefore || !hasAfter) spdlog::warn(platformAtEndText, GetGameObject().name, index);
    const glm::vec3 before = hasBefore ? wpList[static_cast<size_t>(index - 1)]->GetTransform().GetPosition() : centre;
    const glm::vec3 after = hasAfter ? wpList[static_cast<size_t>(index + 1)]->GetTransform().GetPosition() : centre;
    section.isPlatform = true;
    section.platform = Ref<PlatformTD>(platform);
    // `GetWPSectionPath` later hands the returned ID back to the platform to find this crossing's
    // current route.
    section.pathIDOnPlatform = platform->AddSubPath(*this, index, before, after);
    isLinearPath = false;
    return section;
}

float PathTD::GetDynamicOffsetRange() const {
    float range = dynamicOffset;
    for (int i = 0; i < static_cast<int>(wpSectionList.size()); ++i) {
        const PlatformTD* platform = GetSectionPlatform(i);
        // The narrowest platform decides: with `dynamicOffset` 1 and platform limits of 0.6 and
        // 0.4 the result is 0.4. A grid size of 0 would shrink the offset to nothing, so it is
        // skipped.
        if (platform && platform->gridSize > 0)
            range = std::min(range, RouteClearance::kOffsetShare * platform->gridSize);
    }
    return range;
}

PlatformTD* PathTD::GetSectionPlatform(int ID) const {
    if (ID < 0 || static_cast<size_t>(ID) >= wpSectionList.size()) return nullptr;
    const WPSection& section = wpSectionList[static_cast<size_t>(ID)];
    PlatformTD* platform = section.isPlatform ? section.platform.Get() : nullptr;
    // A platform that is not walkable counts as none here, though `GetWPSectionPath` still reads
    // its sub-path.
    return platform && platform->walkable ? platform : nullptr;
}

size_t PathTD::MostSectionPoints() const {
    // Starts at 1 for plain sections, so graphs of 40 and 96 nodes give 96 and a path without
    // platforms gives 1.
    size_t most = 1;
    for (int i = 0; i < static_cast<int>(wpSectionList.size()); ++i)
        if (const PlatformTD* platform = GetSectionPlatform(i); platform && platform->nodeGraph)
            most = std::max(most, platform->nodeGraph->size());
    return most;
}

void PathTD::Start() {
    if (!createPathLine) return;
    GameObject& line = GameObject::Create("PathLine", &GetTransform());
    pathLine = Ref<LineRenderer>(line.AddComponent<LineRenderer>());
    RefreshPathLine();
}

void PathTD::OnEnable() {
    pathChangedSub = SubPath::onPathChangedE.Subscribe([this](SubPath& subPath) { OnPathChanged(subPath); });
}

void PathTD::OnDisable() { pathChangedSub.Reset(); }

void PathTD::OnPathChanged(const SubPath& subPath) {
    if (subPath.parentPath == this) RefreshPathLine();
}

void PathTD::RefreshPathLine() {
    if (LineRenderer* line = pathLine.Get()) line->positions = AllPoints();
}

std::span<const glm::vec3> PathTD::GetWPSectionPath(int ID) const {
    if (ID < 0 || static_cast<size_t>(ID) >= wpSectionList.size()) {
        spdlog::warn(badSectionText, GetGameObject().name, ID);
        return {};
    }
    const WPSection& section = wpSectionList[static_cast<size_t>(ID)];
    if (section.isPlatform) {
        if (PlatformTD* platform = section.platform.Get()) {
            const SubPath* crossing = platform->GetSubPath(section.pathIDOnPlatform);
            return crossing ? std::span<const glm::vec3>(crossing->path) : std::span<const glm::vec3>();
        }
    }
    const GameObject* waypoint = section.waypointT.Get();
    if (!waypoint) return {};
    // The position is stored in the section so that the returned span points at memory that
    // outlives the call; the next call for the same section overwrites it.
    section.point = waypoint->GetTransform().GetPosition();
    return {&section.point, 1};
}

void PathTD::CopyWPSectionPath(int ID, std::vector<glm::vec3>& into) const {
    const std::span<const glm::vec3> points = GetWPSectionPath(ID);
    into.assign(points.begin(), points.end());
}

float PathTD::GetPathDistance(int wpID) const {
    const int count = static_cast<int>(wpSectionList.size());
    // Section 0 has no section before it to measure from, so lower numbers count as 1. When `wpID`
    // equals the count, the loop adds nothing and the distance is 0.
    wpID = std::max(wpID, 1);
    if (wpID > count) return 0;
    // With plain sections at x = 0, 3 and 7, `wpID` 1 gives 3 + 4 = 7 and `wpID` 2 gives 4. An
    // empty section adds nothing, and the next point is measured straight from the last one
    // reached.
    glm::vec3 last = SectionEnd(wpID - 1);
    float distance = 0;
    for (int i = wpID; i < count; ++i) {
        for (const glm::vec3& point : GetWPSectionPath(i)) {
            distance += glm::distance(last, point);
            last = point;
        }
    }
    return distance;
}

// A platform without a route yet ends where its waypoint stands.
glm::vec3 PathTD::SectionEnd(int ID) const {
    const std::span<const glm::vec3> points = GetWPSectionPath(ID);
    if (!points.empty()) return points.back();
    const GameObject* waypoint = wpSectionList[static_cast<size_t>(ID)].waypointT.Get();
    return waypoint ? waypoint->GetTransform().GetPosition() : glm::vec3(0.0f);
}

std::vector<glm::vec3> PathTD::AllPoints() const {
    std::vector<glm::vec3> points;
    for (int i = 0; i < static_cast<int>(wpSectionList.size()); ++i) {
        const std::span<const glm::vec3> section = GetWPSectionPath(i);
        points.insert(points.end(), section.begin(), section.end());
    }
    return points;
}

}  // namespace citadel
