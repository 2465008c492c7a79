/*
 * Lays out the battle's ground, road, landmarks and scenery as child objects when the component
 * wakes. The four build steps share state and must keep their order: the road step records its
 * middle lines and caps, the landmark step records the circles it takes up, and the strewing step
 * tests each random spot against all of these before placing a piece, then records that piece too.
 * Waypoints that stand for platforms are treated apart, so that the road stops at their edges and
 * gets no cap, gate or castle on them.
 */
#include "battle/field/BattleTerrain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/core/Citadel.h"
#include "battle/field/PathTD.h"
#include "battle/field/PlatformTD.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Transform.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(BattleTerrain);

namespace {

constexpr float kGroundSize = 400.0f;  // far beyond any view the battle camera allows
constexpr float kGroundDepth = -0.56f;
constexpr float kRoadHeight = -0.05f;  // the road's top lies just below a creep's feet
// The verge lies 0.02 below the road at equal thickness, so the road covers its middle and the two
// faces do not flicker against each other.
constexpr float kEdgeHeight = -0.07f;
constexpr float kRoadThickness = 0.1f;
// One tolerance serves world distances and platform-local coordinates alike; on a platform 10
// units wide, 0.001 local is 0.01 in the world.
constexpr float kSame = 1e-3f;
constexpr float kGateRoom = 3.0f;     // radius kept free around a spawn gate
constexpr float kCastleRoom = 4.5f;   // and around the castle
constexpr float kCastleDepth = 2.2f;  // the castle's middle stands this far beyond the road's end
constexpr int kTriesPerPiece = 30;
constexpr float kSmallest = 0.85f;  // strewn pieces vary in size between these
constexpr float kLargest = 1.2f;

glm::vec2 Flat(glm::vec3 point) { return {point.x, point.z}; }

// Turns local +x towards `direction` about the vertical axis.
glm::quat Facing(glm::vec3 direction) {
    // A turn by angle a about +y takes +x to (cos a, 0, -sin a), hence the negated z. Direction
    // (0, 0, 1) gives -90 degrees, which carries +x onto +z. Any height in the direction is
    // ignored.
    return glm::angleAxis(std::atan2(-direction.z, direction.x), glm::vec3(0, 1, 0));
}

// The walkable platform a waypoint stands for, as `PathTD` reads it, or nullptr for a plain point.
const PlatformTD* PlatformOf(const GameObject& waypoint) {
    // `BuildManager::InitPlatform` sets this layer and also snaps the platform's yaw and size, so
    // road edges worked out from a platform match its final shape only if that has already
    // happened.
    if (waypoint.layer != Citadel::GetLayerPlatform()) return nullptr;
    return waypoint.GetComponent<PlatformTD>();
}

// Where the line from the middle of `platform` towards `outside` crosses the platform's edge.
glm::vec3 EdgeTowards(const PlatformTD& platform, glm::vec3 outside) {
    // In local space the platform spans -0.5 to 0.5 on x and z, whatever its size or yaw. `along`
    // is the fraction of the line at which the first edge is met: a local step of (2, 0, 0.5) from
    // the middle gives 0.25 on x and 1 on z, so the crossing is a quarter of the way. A point
    // inside the platform is returned as it is.
    const Transform& transform = platform.GetTransform();
    const glm::vec3 middle = transform.GetPosition();
    const glm::vec3 from = transform.InverseTransformPoint(middle);
    const glm::vec3 step = transform.InverseTransformPoint(outside) - from;
    float along = 1.0f;
    // An axis the line hardly moves along is skipped, as it would divide by nearly zero and its
    // edge is not reached.
    for (int axis : {0, 2})
        if (std::abs(step[axis]) > kSame)
            along = std::min(along, (std::copysign(0.5f, step[axis]) - from[axis]) / step[axis]);
    return middle + (outside - middle) * std::clamp(along, 0.0f, 1.0f);
}

float DistanceToSegment(glm::vec2 point, glm::vec2 from, glm::vec2 to) {
    const glm::vec2 line = to - from;
    const float lengthSquared = glm::dot(line, line);
    // Clamping keeps the nearest point on the segment: from (0, 0) to (2, 0), the point (5, 4)
    // projects to 2.5, is held at 1 and measures 5 from the end. A segment without length counts
    // as its start point.
    const float along = lengthSquared > 0 ? std::clamp(glm::dot(point - from, line) / lengthSquared, 0.0f, 1.0f) : 0;
    return glm::distance(point, from + line * along);
}

bool SamePoint(glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < kSame; }

// A waypoint set on the edge of a field the path crosses, where the road ends flush with the field: a cap there
// would lie on the field's slab.
bool AtFieldEdge(const PathTD& path, glm::vec3 point) {
    for (const Ref<GameObject>& waypoint : path.wpList) {
        const PlatformTD* field = waypoint ? PlatformOf(*waypoint.Get()) : nullptr;
        if (!field) continue;
        const glm::vec3 local = field->GetTransform().InverseTransformPoint(point);
        // The test covers the platform's whole footprint, not just its rim, and ignores height.
        if (std::abs(local.x) <= 0.5f + kSame && std::abs(local.z) <= 0.5f + kSame) return true;
    }
    return false;
}

// SplitMix64: a tiny generator of its own, so that the scenery never draws from the battle's seeded random.
class Strewing {
public:
    explicit Strewing(uint64_t seed) : state(seed) {}
    float Next() {  // 0..1
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and 1 is
        // never returned.
        return static_cast<float>((z ^ (z >> 31)) >> 40) / static_cast<float>(1ull << 24);
    }
    float Between(float low, float high) { return low + (high - low) * Next(); }

private:
    uint64_t state;
};

}  // namespace

void BattleTerrain::Fields(FieldVisitor& visitor) {
    visitor.Field("paths", paths);
    visitor.Field("groundColor", groundColor);
    visitor.Field("roadColor", roadColor);
    visitor.Field("edgeColor", edgeColor);
    visitor.Field("roadWidth", roadWidth, FieldRange::AtLeast(0));
    visitor.Field("edgeWidth", edgeWidth, FieldRange::AtLeast(0));
    visitor.Field("gate", gate);
    visitor.Field("castle", castle);
    visitor.Field("scenery", scenery);
    visitor.Field("sceneryCount", sceneryCount, FieldRange::Between(0, 1000));
    visitor.Field("sceneryMin", sceneryMin);
    visitor.Field("sceneryMax", sceneryMax);
    visitor.Field("sceneryClearance", sceneryClearance, FieldRange::AtLeast(0));
    visitor.Field("scenerySeed", scenerySeed);
}

// Meant to run once: the recorded lists are not cleared, so a second call would lay the whole road
// again on top of the first.
void BattleTerrain::Awake() {
    BuildGround();
    BuildRoad();
    BuildLandmarks();
    StrewScenery();
}

void BattleTerrain::BuildGround() {
    GameObject& ground = GameObject::Create("Ground", &GetTransform());
    ground.GetTransform().SetLocalPosition({0, kGroundDepth, 0});
    ground.GetTransform().SetLocalScale({kGroundSize, 1, kGroundSize});
    ground.AddComponent<MeshRenderer>().color = groundColor;
}

// Stretches shared by several paths (two roads that merge) and the waypoints they share are laid once.
void BattleTerrain::BuildRoad() {
    for (const Ref<PathTD>& path : paths) {
        const PathTD* route = path.Get();
        if (!route) continue;
        const std::vector<Ref<GameObject>>& points = route->wpList;
        for (size_t i = 0; i < points.size(); ++i) {
            const GameObject* here = points[i].Get();
            // A missing waypoint leaves a gap: neither the stretch into it nor the one out of it
            // is laid.
            if (!here) continue;
            const glm::vec3 at = here->GetTransform().GetPosition();
            // The cap fills the wedge that two straight pieces leave open on the outer side of a
            // bend.
            if (!PlatformOf(*here) && !AtFieldEdge(*route, at) &&
                std::none_of(ends.begin(), ends.end(), [&](glm::vec3 e) { return SamePoint(e, at); }))
                ends.push_back(at);
            const GameObject* next = i + 1 < points.size() ? points[i + 1].Get() : nullptr;
            if (!next) continue;
            Stretch stretch{at, next->GetTransform().GetPosition()};
            // Trimming the second end towards the already trimmed first one keeps both on the same
            // line. Two fields 4 wide centred at x 0 and 10 leave a stretch from 2 to 8.
            if (const PlatformTD* field = PlatformOf(*here)) stretch.from = EdgeTowards(*field, stretch.to);
            if (const PlatformTD* field = PlatformOf(*next)) stretch.to = EdgeTowards(*field, stretch.from);
            // A stretch walked the other way counts as the same one. Stretches that overlap only
            // in part are both laid.
            const auto same = [&](const Stretch& s) {
                return (SamePoint(s.from, stretch.from) && SamePoint(s.to, stretch.to)) ||
                       (SamePoint(s.from, stretch.to) && SamePoint(s.to, stretch.from));
            };
            // Fields that touch or overlap leave no length between them, and such a stretch would
            // have no direction to face.
            if (glm::distance(stretch.from, stretch.to) > kSame &&
                std::none_of(stretches.begin(), stretches.end(), same))
                stretches.push_back(stretch);
        }
    }
    Transform& road = GameObject::Create("Road", &GetTransform()).GetTransform();
    for (size_t i = 0; i < stretches.size(); ++i)
        AddRoadPiece(road, "Segment " + std::to_string(i + 1), stretches[i].from, stretches[i].to,
                     glm::distance(stretches[i].from, stretches[i].to));
    for (size_t i = 0; i < ends.size(); ++i) AddRoadPiece(road, "Cap " + std::to_string(i + 1), ends[i], ends[i], 0);
}

// A piece is a verge under a narrower road; a cap (`length` 0) is a square as wide as the road.
void BattleTerrain::AddRoadPiece(Transform& road, const std::string& name, glm::vec3 from, glm::vec3 to, float length) {
    const glm::vec3 middle = (from + to) * 0.5f;
    const glm::quat facing = length > 0 ? Facing(to - from) : glm::quat(1, 0, 0, 0);
    const auto add = [&](const std::string& pieceName, float height, float width, glm::vec4 color) {
        GameObject& piece = GameObject::Create(pieceName, &road);
        // Waypoint positions in world space are used as local ones here, so the terrain object has
        // to stand at the origin, unturned and unscaled.
        piece.GetTransform().SetLocalPosition(middle + glm::vec3(0, height, 0));
        piece.GetTransform().SetLocalRotation(facing);
        // Local x runs along the road. With the default widths a stretch 6 long gets a 6 by 2.8
        // verge under a 6 by 2.2 road, showing 0.3 on each side.
        piece.GetTransform().SetLocalScale({length > 0 ? length : width, kRoadThickness, width});
        piece.AddComponent<MeshRenderer>().color = color;
    };
    add(name + " Edge", kEdgeHeight, edgeWidth, edgeColor);
    add(name, kRoadHeight, roadWidth, roadColor);
}

// A gate where a path starts and a castle where it ends, unless another path already put one there or the path
// begins or ends on a field.
void BattleTerrain::BuildLandmarks() {
    // Gates and castles are checked for duplicates separately, so one point may hold both.
    std::vector<glm::vec3> starts, goals;
    for (const Ref<PathTD>& path : paths) {
        const PathTD* route = path.Get();
        if (!route || route->wpList.size() < 2) continue;
        const std::vector<Ref<GameObject>>& points = route->wpList;
        const GameObject* first = points.front().Get();
        const GameObject* second = points[1].Get();
        const GameObject* last = points.back().Get();
        const GameObject* beforeLast = points[points.size() - 2].Get();
        if (!first || !second || !last || !beforeLast) continue;
        // `sign` picks which way the model's +x points: -1 turns a gate from its waypoint towards
        // the next, 1 turns a castle onward in the direction the road arrives. With waypoints at x
        // 0 and 5, the gate gets (0 - 5) * -1 = 5, which is +x.
        const auto place = [&](const Ref<GameObject>& model, std::vector<glm::vec3>& placed, const std::string& name,
                               const GameObject& at, const GameObject& toward, float room, float depth, float sign) {
            const glm::vec3 point = at.GetTransform().GetPosition();
            const GameObject* original = model.Get();
            if (!original || PlatformOf(at)) return;
            if (std::any_of(placed.begin(), placed.end(), [&](glm::vec3 p) { return SamePoint(p, point); })) return;
            const glm::vec3 direction = (point - toward.GetTransform().GetPosition()) * sign;
            placed.push_back(point);
            GameObject& copy = Instantiate(*original, point, Facing(direction), &GetTransform());
            copy.name = placed.size() > 1 ? name + " " + std::to_string(placed.size()) : name;
            // The reserved circle is centred `depth` beyond the waypoint: a road arriving along +x
            // at x 10 puts the castle's circle at 12.2, reaching from 7.7 to 16.7.
            const glm::vec3 heart = point + glm::normalize(glm::vec3(direction.x, 0, direction.z)) * depth;
            occupied.push_back({heart.x, heart.z, room});
        };
        place(gate, starts, "Spawn Gate", *first, *second, kGateRoom, 0, -1);
        place(castle, goals, "Castle", *last, *beforeLast, kCastleRoom, kCastleDepth, 1);
    }
}

void BattleTerrain::StrewScenery() {
    if (sceneryCount <= 0 || scenery.empty()) return;
    Transform* holder = GetTransform().Find("Scenery");
    if (!holder) holder = &GameObject::Create("Scenery", &GetTransform()).GetTransform();
    Strewing strewing(static_cast<uint64_t>(scenerySeed));
    int placed = 0;
    // The limit on attempts ends the loop when the area is too crowded: 20 pieces get at most 600
    // tries, and fewer may be placed.
    for (int attempt = 0; attempt < sceneryCount * kTriesPerPiece && placed < sceneryCount; ++attempt) {
        // Each attempt makes the same five draws before any rejection, and the braces fix x before
        // y. Adding, removing or reordering a draw changes the scenery of existing levels.
        const glm::vec2 point{strewing.Between(sceneryMin.x, sceneryMax.x),
                              strewing.Between(sceneryMin.y, sceneryMax.y)};
        // A draw of 0.7 among 4 templates gives 2.8 and so index 2; the minimum keeps the index in
        // range even if the product were rounded up.
        const size_t kind = std::min(static_cast<size_t>(strewing.Next() * scenery.size()), scenery.size() - 1);
        const float size = strewing.Between(kSmallest, kLargest);
        const float turn = strewing.Between(0, 360);
        const GameObject* original = scenery[kind].Get();
        if (!original || !IsClear(point)) continue;
        GameObject& piece = Instantiate(*original, {point.x, 0, point.y},
                                        glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)), holder);
        piece.GetTransform().SetLocalScale(piece.GetTransform().GetLocalScale() * size);
        // Half the clearance is stored here and `IsClear` adds the other half, so by default two
        // pieces stand at least 1.5 apart, centre to centre. Their random size is not counted.
        occupied.push_back({point.x, point.y, sceneryClearance * 0.5f});
        ++placed;
    }
}

bool BattleTerrain::IsClear(glm::vec2 point) const {
    // Measured from the road's middle line: by default 1.4 of verge plus 1.5 of clearance, 2.9 in
    // all.
    const float verge = edgeWidth * 0.5f + sceneryClearance;
    for (const Stretch& s : stretches)
        if (DistanceToSegment(point, Flat(s.from), Flat(s.to)) < verge) return false;
    // A cap is a square, whose corners reach the square root of 2 times its half width, so the
    // circle grows to about 4.1 by default.
    for (glm::vec3 end : ends)
        if (glm::distance(point, Flat(end)) < verge * std::sqrt(2.0f)) return false;
    for (glm::vec3 taken : occupied)
        if (glm::distance(point, glm::vec2(taken.x, taken.y)) < taken.z + sceneryClearance * 0.5f) return false;
    // This looks at the platforms in the scene, not just those on a path, and comes last because
    // it searches the scene for each candidate.
    for (const PlatformTD* platform : Engine::Current().Scenes().FindObjectsOfType<PlatformTD>(true)) {
        const Transform& transform = platform->GetTransform();
        // The platform's own height is used, so the test depends on x and z alone.
        const glm::vec3 local = transform.InverseTransformPoint({point.x, transform.GetPosition().y, point.y});
        // The clearance is turned into local units: on a platform 10 wide, 0.5 + 1.5 / 10 = 0.65,
        // or 6.5 world units from the centre. This takes the platform's parents to be unscaled,
        // and the floor prevents a division by zero.
        const glm::vec3 scale = glm::max(glm::abs(transform.GetLocalScale()), glm::vec3(kSame));
        if (std::abs(local.x) < 0.5f + sceneryClearance / scale.x &&
            std::abs(local.z) < 0.5f + sceneryClearance / scale.z)
            return false;
    }
    return true;
}

}  // namespace citadel
