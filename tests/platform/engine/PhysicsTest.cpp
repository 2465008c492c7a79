/*
 * Checks the physics queries and trigger contacts against shapes whose distances can be worked out
 * by hand, and the spatial index against a plain scan of all colliders. Tests place colliders,
 * then ask Physics for overlaps, rays or sphere casts, often comparing the order of results as
 * well as their number. Overlaps come back in the order colliders were enabled, and ray hits by
 * distance. The trigger tests add a component that logs who entered and advance the engine one
 * fixed step at a time, as contacts are reported during steps and not by queries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/BoxCollider.h"
#include "platform/engine/CapsuleCollider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Physics.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

constexpr int kCreep = 31;
constexpr int kTower = 29;

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().CreateScene("Test");
        Time::SetFixedDeltaTime(1.0f / 50.0f);
    }

    // Builds a collider on its own object at a world position. The radius is set after
    // AddComponent, so this helper relies on the shape being read later than the moment it is
    // added.
    static SphereCollider& Sphere(const std::string& name, glm::vec3 position, float radius = 0.5f,
                                  int layer = kCreep) {
        GameObject& object = GameObject::Create(name);
        object.layer = layer;
        object.GetTransform().SetPosition(position);
        auto& collider = object.AddComponent<SphereCollider>();
        collider.radius = radius;
        return collider;
    }

    // Keeps the order of the input, so a comparison of names also checks the order of the results.
    static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
        std::vector<std::string> names;
        for (const Collider* collider : colliders) names.push_back(collider->GetGameObject().name);
        return names;
    }

    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> names;
        for (const RaycastHit& hit : hits) names.push_back(hit.collider->GetGameObject().name);
        return names;
    }

    Engine engine;
};

// A shape placed along +x near the surface of a query sphere of radius 5 around the origin.
struct EdgeCase {
    const char* name;
    int shape;  // 0 sphere, 1 box, 2 capsule
    glm::vec3 position;
    float yawDegrees;
    // The axis the capsule lies along before the object's turn: 0 is x, 1 is y, 2 is z. It is
    // ignored for the other shapes.
    int capsuleAxis;
    bool found;
};
// A distance equal to the radius counts as touching. The sphere of radius 1 at x = 6 reaches back
// to 5, and so does the box of edge 2. Turned 45 degrees, the box reaches the square root of 2,
// about 1.414, so from 6.3 it comes in to 4.886. The capsules have radius 0.5 and a height of 4
// that includes the caps: upright they reach 0.5 sideways, from 5.5 to 5, and lying down they
// reach 2, from 7 to 5.
const EdgeCase edgeCases[] = {
    {"sphere surface exactly on the radius", 0, {6, 0, 0}, 0, 1, true},
    {"sphere just beyond", 0, {6.001f, 0, 0}, 0, 1, false},
    {"box face exactly on the radius", 1, {6, 0, 0}, 0, 1, true},
    {"box face just beyond", 1, {6.001f, 0, 0}, 0, 1, false},
    {"box turned 45 degrees reaches in with its edge", 1, {6.3f, 0, 0}, 45, 1, true},
    {"same box unturned stays out", 1, {6.3f, 0, 0}, 0, 1, false},
    {"upright capsule side on the radius", 2, {5.5f, 0, 0}, 0, 1, true},
    {"upright capsule just beyond", 2, {5.501f, 0, 0}, 0, 1, false},
    {"capsule along x: its end cap on the radius", 2, {7, 0, 0}, 0, 0, true},
    {"capsule along x just beyond", 2, {7.001f, 0, 0}, 0, 0, false},
    {"capsule along z turned onto x by its object", 2, {7, 0, 0}, 90, 2, true},
};

TEST_F(PhysicsTest, OverlapSphereCountsTouchingShapesOnly) {
    for (const EdgeCase& c : edgeCases) {
        SCOPED_TRACE(c.name);
        GameObject& object = GameObject::Create(c.name);
        object.GetTransform().SetPositionAndRotation(c.position, EulerDegrees(0, c.yawDegrees, 0));
        if (c.shape == 0) object.AddComponent<SphereCollider>().radius = 1;
        if (c.shape == 1) object.AddComponent<BoxCollider>().size = {2, 2, 2};
        if (c.shape == 2) {
            auto& capsule = object.AddComponent<CapsuleCollider>();
            capsule.height = 4;
            capsule.direction = c.capsuleAxis;
        }
        EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 5).size(), c.found ? 1u : 0u);
        // Removed at once, so that the next case finds its own shape alone. A deferred Destroy
        // would leave it in place, since no frame runs here.
        DestroyImmediate(object);
    }
}

TEST_F(PhysicsTest, ScaleGrowsShapes) {
    GameObject& parent = GameObject::Create("Parent");
    parent.GetTransform().SetLocalScale({1, 3, 2});
    GameObject& child = GameObject::Create("Child", &parent.GetTransform());
    child.GetTransform().SetPosition({0, 0, 7});
    child.AddComponent<SphereCollider>().radius = 1;  // radius 3 from the largest scale component
    // The sphere's near side is at z = 7 - 3 = 4, exactly where this query ends. The next one ends
    // at 3.9 and misses.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 2}, 2).size(), 1u);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 1.9f}, 2).size(), 0u);
}

TEST_F(PhysicsTest, MaskSelectsLayers) {
    // All three lie within reach of the query, so the mask alone decides which are returned.
    Sphere("creep", {1, 0, 0}, 0.5f, kCreep);
    Sphere("tower", {-1, 0, 0}, 0.5f, kTower);
    Sphere("ui", {0, 1, 0}, 0.5f, 5);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2, LayerMask::Of(kCreep))), (std::vector<std::string>{"creep"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2, LayerMask::Of(kCreep) | LayerMask::Of(kTower))),
              (std::vector<std::string>{"creep", "tower"}));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2).size(), 3u);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 2, LayerMask{}).empty());
    // A layer number of 32 selects none of these colliders, and below, -1 is not contained even in
    // the mask of all layers.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 2, LayerMask::Of(32)).empty());
    EXPECT_FALSE(LayerMask::All().Contains(-1));
}

TEST_F(PhysicsTest, RaycastFindsNearestAndRaycastAllSortsByDistance) {
    Sphere("far", {20, 0, 0});
    Sphere("near", {5, 0, 0});
    Sphere("middle", {10, 0, 0});
    Sphere("middle twin", {10, 0, 0});
    Sphere("behind", {-5, 0, 0});
    // Distances must still come out in world units: 4.5 to the near sphere, not the 2.25 that
    // counting in lengths of this direction would give.
    const Ray ray{{0, 0, 0}, {2, 0, 0}};  // not normalised on purpose
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, Physics::kInfinity, LayerMask::All(), hit));
    EXPECT_EQ(hit.collider->GetGameObject().name, "near");
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
    // The twins tie at 9.5 and keep the order they were created in. The sphere behind the origin
    // is left out.
    EXPECT_EQ(Names(Physics::RaycastAll(ray, Physics::kInfinity, LayerMask::All())),
              (std::vector<std::string>{"near", "middle", "middle twin", "far"}));
    EXPECT_EQ(Names(Physics::RaycastAll(ray, 9.5f, LayerMask::All())),
              (std::vector<std::string>{"near", "middle", "middle twin"}));  // the limit is inclusive
    EXPECT_EQ(Names(Physics::RaycastAll(ray, 9.4f, LayerMask::All())), (std::vector<std::string>{"near"}));
}

TEST_F(PhysicsTest, RaycastLooksPastAFarHitFoundInAnEarlierCell) {
    // A slanted wall starts beside the ray's first cell but is crossed only far away; the nearer sphere sits in
    // a later cell, so the walk must not end at the first hit it finds.
    GameObject& wall = GameObject::Create("wall");
    // The wall runs from about x = 0 to x = 40 and is tilted by 5 degrees, so the ray enters its
    // thin side near x = 18.9, well after the sphere's surface at 9.5.
    wall.GetTransform().SetPositionAndRotation({20, 0, 0}, EulerDegrees(0, 5, 0));
    wall.AddComponent<BoxCollider>().size = {40, 1, 0.2f};
    Sphere("sphere", {10, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {1, 0, 0}}, Physics::kInfinity, LayerMask::All(), hit));
    EXPECT_EQ(hit.collider->GetGameObject().name, "sphere");
}

TEST_F(PhysicsTest, RayMissingEverythingHitsNothing) {
    Sphere("a", {5, 0, 0});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 1, 0}}, Physics::kInfinity, LayerMask::All(), hit));
    // A direction of zero length is accepted and hits nothing.
    EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, 0}}, Physics::kInfinity, LayerMask::All(), hit));
    // The sphere's surface is 4.5 away, beyond the limit of 4.
    EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {1, 0, 0}}, 4, LayerMask::All(), hit));
    EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {1, 0, 0}}, Physics::kInfinity, LayerMask::Of(kTower), hit));
    EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(PhysicsTest, CastFromInsideIgnoresTheColliderItStartsIn) {
    // The origin is inside this sphere, and the ray leaves through its surface at 2. Neither
    // counts as a hit, so the target at 5.5 is the answer.
    Sphere("shell", {0, 0, 0}, 2);
    Sphere("target", {6, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {1, 0, 0}}, 100, LayerMask::All(), hit));
    EXPECT_EQ(hit.collider->GetGameObject().name, "target");
}

struct ShapeRayCase {
    const char* name;
    int shape;  // 1 box, 2 capsule
    float yawDegrees;
    Ray ray;
    // The expected distance; it also gives the expected hit point, which must lie on the ray that
    // far from its origin.
    float distance;
    glm::vec3 normal;
};
const ShapeRayCase shapeRayCases[] = {
    {"box face from the side", 1, 0, {{-5, 0, 0}, {1, 0, 0}}, 4, {-1, 0, 0}},
    {"box top from above", 1, 0, {{0, 5, 0}, {0, -1, 0}}, 4, {0, 1, 0}},
    {"turned box: its edge comes first", 1, 45, {{-5, 0, 0}, {1, 0, 0}}, 5 - std::sqrt(2.0f), {-0.7071f, 0, 0.7071f}},
    {"capsule side", 2, 0, {{-5, 0.5f, 0}, {1, 0, 0}}, 4.5f, {-1, 0, 0}},
    {"capsule cap from above", 2, 0, {{0, 5, 0}, {0, -1, 0}}, 3, {0, 1, 0}},
};

TEST_F(PhysicsTest, RaycastHitsBoxesAndCapsulesOnTheirSurface) {
    for (const ShapeRayCase& c : shapeRayCases) {
        SCOPED_TRACE(c.name);
        GameObject& object = GameObject::Create(c.name);
        object.GetTransform().SetRotation(EulerDegrees(0, c.yawDegrees, 0));
        if (c.shape == 1)
            object.AddComponent<BoxCollider>().size = {2, 2, 2};
        else
            object.AddComponent<CapsuleCollider>().height = 4;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.ray, 100, LayerMask::All(), hit));
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(glm::length(hit.point - c.ray.GetPoint(c.distance)), 0, 1e-4f);
        // The turned box is hit on its vertical edge, where either face normal is a fair answer.
        if (c.yawDegrees == 0) {
            EXPECT_NEAR(glm::length(hit.normal - c.normal), 0, 1e-4f);
        }
        // Leaves the scene empty for the next case, as all the shapes sit at the origin.
        DestroyImmediate(object);
    }
}

TEST_F(PhysicsTest, SphereCastHitsWhatTheRayPassesBy) {
    Sphere("beside", {10, 1.2f, 0});
    GameObject& box = GameObject::Create("box");
    box.GetTransform().SetPosition({10, 0, 5});
    box.AddComponent<BoxCollider>().size = {2, 2, 2};
    RaycastHit hit;
    // The thin ray passes 1.2 below the sphere's centre, more than its radius of 0.5.
    EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {1, 0, 0}}, 100, LayerMask::All(), hit));
    ASSERT_TRUE(Physics::SphereCast({{0, 0, 0}, {1, 0, 0}}, 1, 100, LayerMask::All(), hit));
    EXPECT_EQ(hit.collider->GetGameObject().name, "beside");
    // The cast sphere touches when the centres are 1 + 0.5 = 1.5 apart. With 1.2 of that upwards,
    // 0.9 remains along the ray, so the distance is 9.1.
    EXPECT_NEAR(hit.distance, 10 - std::sqrt(1.5f * 1.5f - 1.2f * 1.2f), 1e-4f);
    // The hit point is on the surface of the collider that was hit, not at the centre of the
    // moving sphere.
    EXPECT_NEAR(glm::length(hit.point - glm::vec3(10, 1.2f, 0)), 0.5f, 1e-4f);
    // Passing 0.3 above the box's top edge, a sphere of radius 0.5 first meets that edge.
    ASSERT_TRUE(Physics::SphereCast({{0, 1.3f, 5}, {1, 0, 0}}, 0.5f, 100, LayerMask::All(), hit));
    EXPECT_EQ(hit.collider->GetGameObject().name, "box");
    // With 0.3 of the radius 0.5 taken up by height, 0.4 remains along x, so contact comes 0.4
    // before the edge at x = 9.
    EXPECT_NEAR(hit.distance, 9 - 0.4f, 1e-4f);
    EXPECT_NEAR(glm::length(hit.point - glm::vec3(9, 1, 5)), 0, 1e-4f);
    // At 0.6 above the top the sphere of radius 0.5 passes clear.
    EXPECT_FALSE(Physics::SphereCast({{0, 1.6f, 5}, {1, 0, 0}}, 0.5f, 100, LayerMask::All(), hit));
}

TEST_F(PhysicsTest, MovingAnObjectOrItsParentUpdatesTheIndex) {
    GameObject& parent = GameObject::Create("Parent");
    SphereCollider& collider = Sphere("Child", {0, 0, 0});
    collider.GetTransform().SetParent(&parent.GetTransform());
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1).size(), 1u);
    // The parent is still at the origin, so the child's local position is now (100, 0, 100) as
    // well.
    collider.GetTransform().SetPosition({100, 0, 100});
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1).empty());
    EXPECT_EQ(Physics::OverlapSphere({100, 0, 100}, 1).size(), 1u);
    // Just the parent is touched, yet the child's entry in the index has to follow: (-300, 0, 50)
    // plus (100, 0, 100) is (-200, 0, 150).
    parent.GetTransform().SetPosition({-300, 0, 50});
    EXPECT_TRUE(Physics::OverlapSphere({100, 0, 100}, 1).empty());
    EXPECT_EQ(Physics::OverlapSphere({-200, 0, 150}, 1).size(), 1u);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({{-200, 10, 150}, {0, -1, 0}}, 100, LayerMask::All(), hit));

    // Moved under another parent, it follows that one; its old parent and a switched-off collider's object no
    // longer move anything in the index.
    GameObject& other = GameObject::Create("Other");
    // Changing parents keeps the world position, so the child is still found at (-200, 0, 150)
    // after the old parent moves.
    collider.GetTransform().SetParent(&other.GetTransform());
    parent.GetTransform().SetPosition({0, 0, 0});
    EXPECT_EQ(Physics::OverlapSphere({-200, 0, 150}, 1).size(), 1u);
    other.GetTransform().SetPosition({10, 0, 0});
    EXPECT_EQ(Physics::OverlapSphere({-190, 0, 150}, 1).size(), 1u);
    // While disabled the collider is out of the index, and its parent moves another 10 along x.
    // Enabling it must enter it at its present place, x = -180, not where it was when switched
    // off.
    collider.SetEnabled(false);
    other.GetTransform().SetPosition({20, 0, 0});
    collider.SetEnabled(true);
    EXPECT_EQ(Physics::OverlapSphere({-180, 0, 150}, 1).size(), 1u);
}

TEST_F(PhysicsTest, ShapeFieldsAreReadAfterTheyAreSet) {
    SphereCollider& collider = Sphere("grown", {4, 0, 0}, 3);  // radius set right after it was added
    // With radius 3 the sphere reaches back from x = 4 to 1 and touches the query. The radius of
    // 0.5 it would otherwise have would leave it far out of reach.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1).size(), 1u);
    collider.radius = 1;
    // The object has not moved, so the index must be told that the shape differs. The surface is
    // now at x = 3, out of reach.
    collider.ShapeChanged();
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1).empty());
}

TEST_F(PhysicsTest, DisabledInactiveAndDestroyedCollidersAreNotFound) {
    SphereCollider& first = Sphere("first", {0, 0, 0});
    Sphere("second", {1, 0, 0});
    SphereCollider& third = Sphere("third", {-1, 0, 0});
    first.SetEnabled(false);
    third.GetGameObject().SetActive(false);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2)), (std::vector<std::string>{"second"}));
    first.SetEnabled(true);  // enabled again, it now comes after those that stayed
    third.GetGameObject().SetActive(true);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2)), (std::vector<std::string>{"second", "first", "third"}));
    Destroy(first.GetGameObject());
    // Destroy takes effect at the end of a frame, so one has to run before the query.
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2)), (std::vector<std::string>{"second", "third"}));
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({{0, 0, -5}, {0, 0, 1}}, 100, LayerMask::All(), hit));  // through "first" only
}

// Deterministic scatter for comparing the index with a brute-force scan.
struct Scatter {
    // The fixed start makes every run place the same colliders and ask the same queries, so a
    // failure can be repeated.
    uint32_t state = 12345;
    float Next(float lo, float hi) {
        // Unsigned arithmetic wraps at 32 bits, which is what keeps this sequence going.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits and divides the other 24 by 2 to the power 24, giving a fraction
        // from 0 up to but not including 1. Twenty-four bits fit a float exactly, so nothing is
        // rounded in the conversion.
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

TEST_F(PhysicsTest, IndexAgreesWithBruteForceInRegistrationOrder) {
    Scatter scatter;
    std::vector<SphereCollider*> all;
    for (int i = 0; i < 600; ++i) {
        const glm::vec3 position{scatter.Next(-60, 60), scatter.Next(-2, 2), scatter.Next(-60, 60)};
        // Odd numbers are creeps and even ones towers. The ray count below steps through the odd
        // indices for that reason, as its mask takes creeps alone.
        all.push_back(&Sphere("s" + std::to_string(i), position, scatter.Next(0.1f, 3.0f), i % 2 ? kCreep : kTower));
    }
    GameObject& wall = GameObject::Create("wall");  // spans far more cells than a collider is binned in
    wall.AddComponent<BoxCollider>().size = {400, 1, 1};
    for (float cellSize : {4.0f, 1.0f, 25.0f}) {
        SCOPED_TRACE(cellSize);
        // The colliders already exist, so a new cell size must sort them again without losing any
        // or changing the order of the results.
        engine.GetPhysicsWorld().SetCellSize(cellSize);
        for (int q = 0; q < 40; ++q) {
            const glm::vec3 center{scatter.Next(-70, 70), 0, scatter.Next(-70, 70)};
            const float radius = scatter.Next(0, 30);
            // Filled in the order the colliders were created, with the wall last. The comparison
            // is of whole lists, so an index returning the right colliders in cell order, or one
            // of them twice, would fail.
            std::vector<Collider*> expected;
            for (SphereCollider* collider : all)
                if (collider->WorldShape().OverlapsSphere(center, radius)) expected.push_back(collider);
            if (wall.GetComponent<BoxCollider>()->WorldShape().OverlapsSphere(center, radius))
                expected.push_back(wall.GetComponent<BoxCollider>());
            EXPECT_EQ(Physics::OverlapSphere(center, radius), expected);

            // The constant height keeps the vector from ever being zero, which could not be
            // normalised.
            const glm::vec3 direction = glm::normalize(glm::vec3(scatter.Next(-1, 1), 0.02f, scatter.Next(-1, 1)));
            const Ray ray{{scatter.Next(-70, 70), 0, scatter.Next(-70, 70)}, direction};
            std::vector<RaycastHit> hits = Physics::RaycastAll(ray, Physics::kInfinity, LayerMask::Of(kCreep));
            size_t expectedHits = 0;
            for (size_t i = 1; i < all.size(); i += 2)
                expectedHits += all[i]->WorldShape().Cast(ray.origin, direction, 0) ? 1 : 0;
            EXPECT_EQ(hits.size(), expectedHits);
            RaycastHit nearest;
            EXPECT_EQ(Physics::Raycast(ray, Physics::kInfinity, LayerMask::Of(kCreep), nearest), !hits.empty());
            if (!hits.empty()) {
                // The single nearest hit must be the first of the sorted list, which ties the two
                // ways of asking together.
                EXPECT_EQ(nearest.collider, hits.front().collider);
            }
        }
    }
    // An infinite radius must find all 600 spheres and the wall, without walking an endless range
    // of cells.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, Physics::kInfinity).size(), all.size() + 1);
}

TEST_F(PhysicsTest, IndexFollowsCollidersThatKeepMovingAndComeAndGo) {
    // Steps of every size: most stay within their cells, some cross into the next, some jump far; a few colliders
    // are switched off and on between queries. `all` stays in the order the colliders were enabled.
    Scatter scatter;
    std::vector<SphereCollider*> all;
    for (int i = 0; i < 300; ++i)
        all.push_back(&Sphere("s" + std::to_string(i), {scatter.Next(-30, 30), 0, scatter.Next(-30, 30)},
                              scatter.Next(0.1f, 2.5f)));
    for (float cellSize : {4.0f, 1.0f}) {
        SCOPED_TRACE(cellSize);
        engine.GetPhysicsWorld().SetCellSize(cellSize);
        for (int round = 0; round < 30; ++round) {
            // The first match wins: rounds 9, 19 and 29 jump by up to 40, other multiples of 3
            // move by up to 3, and the rest by up to 0.2.
            const float step = round % 10 == 9 ? 40.0f : round % 3 == 0 ? 3.0f : 0.2f;
            // Disabled colliders are moved too, so one that is switched on later must be entered
            // at its new position.
            for (SphereCollider* collider : all) {
                const glm::vec3 at = collider->GetTransform().GetPosition();
                collider->GetTransform().SetPosition(
                    at + glm::vec3(scatter.Next(-step, step), 0, scatter.Next(-step, step)));
            }
            for (int i = 0; i < 5; ++i) {
                // The upper bound of 299.99 is cut down to a whole number, so the offset stays
                // within 0 to 299 for the 300 colliders.
                const auto picked = all.begin() + static_cast<std::ptrdiff_t>(scatter.Next(0, 299.99f));
                SphereCollider* toggled = *picked;
                toggled->SetEnabled(!toggled->IsEnabled());
                // Enabling puts a collider last in the order of results, so it is moved to the end
                // of the list while the others keep their order. Disabling needs no move, as
                // disabled ones are skipped when the expected list is built.
                if (toggled->IsEnabled()) std::rotate(picked, picked + 1, all.end());
            }
            const glm::vec3 center{scatter.Next(-40, 40), 0, scatter.Next(-40, 40)};
            const float radius = scatter.Next(0, 15);
            const Ray ray{{scatter.Next(-40, 40), 0, scatter.Next(-40, 40)},
                          glm::normalize(glm::vec3(scatter.Next(-1, 1), 0.01f, scatter.Next(-1, 1)))};
            std::vector<Collider*> expected;
            size_t expectedHits = 0;
            for (SphereCollider* collider : all) {
                if (!collider->IsEnabled()) continue;
                if (collider->WorldShape().OverlapsSphere(center, radius)) expected.push_back(collider);
                expectedHits += collider->WorldShape().Cast(ray.origin, ray.direction, 0) ? 1 : 0;
            }
            EXPECT_EQ(Physics::OverlapSphere(center, radius), expected) << "round " << round;
            EXPECT_EQ(Physics::RaycastAll(ray, Physics::kInfinity, LayerMask::All()).size(), expectedHits)
                << "round " << round;
        }
    }
}

TEST_F(PhysicsTest, BadQueriesFindNothing) {
    Sphere("a", {0, 0, 0});
    // Queries with NaN or a negative radius must come back empty rather than fail, although the
    // sphere at the origin lies within reach of ordinary values.
    EXPECT_TRUE(Physics::OverlapSphere({NAN, 0, 0}, 1).empty());
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1).empty());
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, NAN).empty());
    RaycastHit hit;
    // Here the bad value is the distance limit; in the next call it is the radius of the cast
    // sphere.
    EXPECT_FALSE(Physics::Raycast({{-5, 0, 0}, {1, 0, 0}}, NAN, LayerMask::All(), hit));
    EXPECT_FALSE(Physics::SphereCast({{-5, 0, 0}, {1, 0, 0}}, -1, 10, LayerMask::All(), hit));
}

class TriggerLog : public Component {
    CITADEL_COMPONENT(TriggerLog)
public:
    std::vector<std::string> entered;
    // Stores the name rather than the collider, so the log can still be read after the other
    // object is destroyed.
    void OnTriggerEnter(Collider& other) override { entered.push_back(other.GetGameObject().name); }
};

class TriggerPhysicsTest : public PhysicsTest {
protected:
    // Runs `steps` fixed steps (one per frame).
    void Steps(int steps) {
        // A frame as long as the fixed step holds one step, so the tests can count steps exactly.
        for (int i = 0; i < steps; ++i) engine.Frame(Time::FixedDeltaTime());
    }
};

TEST_F(TriggerPhysicsTest, TriggerEntersOncePerContact) {
    SphereCollider& trigger = Sphere("trigger", {0, 0, 0}, 1, 28);
    trigger.isTrigger = true;
    auto& triggerLog = trigger.GetGameObject().AddComponent<TriggerLog>();
    SphereCollider& creep = Sphere("creep", {5, 0, 0}, 0.5f, kCreep);
    auto& creepLog = creep.GetGameObject().AddComponent<TriggerLog>();
    Sphere("bystander", {-5, 0, 0}, 0.5f, kCreep).GetGameObject().AddComponent<TriggerLog>();
    Steps(3);
    EXPECT_TRUE(triggerLog.entered.empty());
    // The radii 1 and 0.5 add up to the distance of 1.5, and exact contact counts as entering.
    creep.GetTransform().SetPosition({1.5f, 0, 0});  // touching exactly
    Steps(5);
    // Five steps in contact give a single entry, because staying in touch is not entering again.
    EXPECT_EQ(triggerLog.entered, (std::vector<std::string>{"creep"}));
    // The solid side is told as well, though its own collider is not a trigger.
    EXPECT_EQ(creepLog.entered, (std::vector<std::string>{"trigger"}));
    creep.GetTransform().SetPosition({5, 0, 0});
    // This one step apart ends the contact. Without it the creep would go from one touching place
    // to another and no second entry would come.
    Steps(1);
    creep.GetTransform().SetPosition({0.5f, 0, 0});
    Steps(3);
    EXPECT_EQ(triggerLog.entered, (std::vector<std::string>{"creep", "creep"}));
}

// A trigger at the origin and a solid shape beside it. Shapes: 0 sphere of radius 1, 1 box of edge 2, 2 capsule
// of height 4 and radius 0.5 along `axis`.
struct ContactCase {
    const char* name;
    int triggerShape, otherShape;
    glm::vec3 otherPosition;
    float otherYaw;
    int otherAxis;
    bool touching;
};
const ContactCase contactCases[] = {
    {"sphere and box face to face", 0, 1, {2, 0, 0}, 0, 1, true},
    {"sphere and box apart", 0, 1, {2.01f, 0, 0}, 0, 1, false},
    {"box and a turned box's edge", 1, 1, {2.36f, 0, 0}, 45, 1, true},
    {"box and a turned box apart", 1, 1, {2.46f, 0, 0}, 45, 1, false},
    {"upright capsule and lying capsule", 2, 2, {2.4f, 0, 0}, 0, 0, true},
    {"upright capsule and lying capsule apart", 2, 2, {3, 0, 0}, 0, 0, false},
    {"capsule end on a box corner edge", 2, 1, {1.5f, 2.5f, 0}, 0, 1, true},
    {"capsule end below a box", 2, 1, {1.5f, 2.6f, 0}, 0, 1, false},
    {"box trigger and sphere", 1, 0, {1.9f, 1.9f, 0}, 0, 1, false},
};

// Returns the common base so that the caller can set isTrigger whatever the shape. Values other
// than 0 and 1 give a capsule, the one shape that uses the axis; its radius keeps its default.
Collider& AddShape(GameObject& object, int shape, int axis) {
    if (shape == 0) {
        auto& sphere = object.AddComponent<SphereCollider>();
        sphere.radius = 1;
        return sphere;
    }
    if (shape == 1) {
        auto& box = object.AddComponent<BoxCollider>();
        box.size = {2, 2, 2};
        return box;
    }
    auto& capsule = object.AddComponent<CapsuleCollider>();
    capsule.height = 4;
    capsule.direction = axis;
    return capsule;
}

TEST_F(TriggerPhysicsTest, ContactsBetweenEveryPairOfShapes) {
    for (const ContactCase& c : contactCases) {
        SCOPED_TRACE(c.name);
        GameObject& trigger = GameObject::Create("trigger");
        AddShape(trigger, c.triggerShape, 1).isTrigger = true;
        auto& log = trigger.AddComponent<TriggerLog>();
        GameObject& other = GameObject::Create("other");
        other.GetTransform().SetPositionAndRotation(c.otherPosition, EulerDegrees(0, c.otherYaw, 0));
        AddShape(other, c.otherShape, c.otherAxis);
        // One step is enough for a contact to be found and reported.
        Steps(1);
        EXPECT_EQ(log.entered.size(), c.touching ? 1u : 0u);
        // Both go before the next case, or that trigger would also meet the shapes of this one.
        DestroyImmediate(trigger);
        DestroyImmediate(other);
    }
}

TEST_F(TriggerPhysicsTest, TurningTheTriggerFlagOffEndsTheContact) {
    SphereCollider& trigger = Sphere("trigger", {0, 0, 0}, 1);
    trigger.isTrigger = true;
    auto& log = trigger.GetGameObject().AddComponent<TriggerLog>();
    Sphere("creep", {1, 0, 0});
    Steps(2);
    // Two solid colliders make no contact, so clearing the flag ends this one although nothing
    // moves. Setting it again starts a new contact, hence the second entry in the log.
    trigger.isTrigger = false;
    trigger.ShapeChanged();  // it stays in place, so the index is told
    Steps(2);
    trigger.isTrigger = true;
    trigger.ShapeChanged();
    Steps(2);
    EXPECT_EQ(log.entered, (std::vector<std::string>{"creep", "creep"}));
}

TEST_F(TriggerPhysicsTest, OnlyPairsWithATriggerAndUnignoredLayersEnter) {
    // Overlaps a solid neighbour throughout, and its log must stay empty because neither side is a
    // trigger.
    auto& solidA = Sphere("solidA", {0, 0, 0}, 1, kCreep).GetGameObject().AddComponent<TriggerLog>();
    Sphere("solidB", {0.5f, 0, 0}, 1, kCreep);
    SphereCollider& shotA = Sphere("shotA", {10, 0, 0}, 1, 28);
    SphereCollider& shotB = Sphere("shotB", {10.5f, 0, 0}, 1, 28);
    shotA.isTrigger = shotB.isTrigger = true;
    auto& shotLog = shotA.GetGameObject().AddComponent<TriggerLog>();
    // The two shots overlap and are both triggers, so the ignored pair of layers is the sole
    // reason nothing is logged at first.
    Physics::IgnoreLayerCollision(28, 28);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(28, 28));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(28, kCreep));
    Steps(2);
    EXPECT_TRUE(solidA.entered.empty());
    EXPECT_TRUE(shotLog.entered.empty());
    // Passing false lets the layers meet again. The shots have not moved, yet the overlap they
    // were already in now counts as entering.
    Physics::IgnoreLayerCollision(28, 28, false);
    Steps(2);
    EXPECT_EQ(shotLog.entered, (std::vector<std::string>{"shotB"}));  // two triggers: one contact, not two
}

class Eater : public Component {
    CITADEL_COMPONENT(Eater)
public:
    // Destroys the other object at once, in the middle of the step's reporting, which is the
    // hardest moment for the code that walks the contacts.
    void OnTriggerEnter(Collider& other) override { DestroyImmediate(other.GetGameObject()); }
};

TEST_F(TriggerPhysicsTest, HandlerMayDestroyTheOtherSide) {
    SphereCollider& mouth = Sphere("mouth", {0, 0, 0}, 1);
    mouth.isTrigger = true;
    mouth.GetGameObject().AddComponent<Eater>();
    // Carries a handler of its own, so the destroyed side is one that could have been due a
    // callback for the same contact.
    Sphere("food", {0.5f, 0, 0}).GetGameObject().AddComponent<TriggerLog>();
    Sphere("more food", {-0.5f, 0, 0});
    Steps(2);
    // Both pieces of food touched the mouth and are gone, which leaves the mouth itself as the one
    // collider found.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 3).size() == 1u);
}

}  // namespace
}  // namespace citadel
