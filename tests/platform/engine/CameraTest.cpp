/*
 * Checks the camera's conversions between world and screen, the choice of the main camera, and the
 * screen settings these rely on. Most tests project a known point and then go back through the
 * resulting pixel, by ray or by depth, so an error in either direction shows up as a distance. One
 * test carries the ray on into a physics query, the way picking an object on screen works.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SphereCollider.h"

namespace citadel {
namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { engine.Scenes().CreateScene("Test"); }

    // Position is set before LookAt because the direction to the target depends on where the
    // camera stands. The orthographic size is set in both modes, but matters to the orthographic
    // one.
    static Camera& MakeCamera(glm::vec3 position, glm::vec3 target, bool orthographic = false) {
        GameObject& object = GameObject::Create("Camera");
        object.GetTransform().SetPosition(position);
        object.GetTransform().LookAt(target);
        Camera& camera = object.AddComponent<Camera>();
        camera.orthographic = orthographic;
        camera.orthographicSize = 12;
        return camera;
    }

    // Removes the part of the offset that runs along the ray and measures the rest. With direction
    // (1, 0, 0) and offset (3, 4, 0) the result is 4. The direction must have unit length, and a
    // point behind the origin also measures as near, so callers check the side separately.
    static float DistanceToRay(glm::vec3 point, const Ray& ray) {
        const glm::vec3 offset = point - ray.origin;
        return glm::length(offset - ray.direction * glm::dot(offset, ray.direction));
    }

    Engine engine;
};

TEST_F(CameraTest, ProjectedPointLiesOnTheRayBackThroughItsScreenPoint) {
    const glm::vec3 points[] = {{0, 0, 0}, {7, 0, -3}, {-12, 2, 9}, {3, 5, 4}};
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera& camera = MakeCamera({4, 20, -25}, {0, 0, 0}, orthographic);
        for (glm::vec3 point : points) {
            const glm::vec3 screen = camera.WorldToScreenPoint(point);
            const Ray ray = camera.ScreenPointToRay(screen);
            EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
            EXPECT_NEAR(DistanceToRay(point, ray), 0, 1e-3f);
            // The distance treats the ray as an endless line, so this makes sure the point lies in
            // front of its origin.
            EXPECT_GT(glm::dot(point - ray.origin, ray.direction), 0);
            // The z of the screen point holds the depth, which picks one point out of the whole
            // ray.
            EXPECT_NEAR(glm::length(camera.ScreenToWorldPoint(screen) - point), 0, 1e-3f);
        }
        // Removes the perspective camera before the orthographic one is made.
        DestroyImmediate(camera.GetGameObject());
    }
}

TEST_F(CameraTest, ScreenCoordinatesStartBottomLeftAndDepthRunsAlongTheView) {
    Screen::SetSize(800, 600);
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 1});
    const float top = std::tan(glm::radians(30.0f)) * 10;  // half of the 60 degree view, 10 units ahead
    const glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 400, 1e-3f);
    EXPECT_NEAR(centre.y, 300, 1e-3f);
    EXPECT_NEAR(centre.z, 10, 1e-5f);
    // Half the width is half the height times the aspect ratio: 5.77 * 800 / 600 is about 7.70.
    // Looking along +z, +x must land on the right of the screen.
    const glm::vec3 topRight = camera.WorldToScreenPoint({top * 800 / 600, top, 10});
    EXPECT_NEAR(topRight.x, 800, 1e-2f);
    EXPECT_NEAR(topRight.y, 600, 1e-2f);
    const Ray ray = camera.ScreenPointToRay({400, 300, 0});
    EXPECT_NEAR(glm::length(ray.direction - glm::vec3(0, 0, 1)), 0, 1e-5f);
    EXPECT_NEAR(ray.origin.z, camera.nearClipPlane, 1e-5f);
}

// Cameras count as main unless told otherwise, which is why only side clears the mark. An inactive
// object and a disabled component each take a camera out of the choice, until the unmarked one is
// left again.
TEST_F(CameraTest, MainPrefersTheFirstCameraMarkedMain) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& side = MakeCamera({0, 0, 0}, {0, 0, 1});
    side.isMain = false;
    EXPECT_EQ(Camera::main(), &side);  // nothing marked: any enabled camera will do
    Camera& first = MakeCamera({0, 0, 0}, {0, 0, 1});
    Camera& second = MakeCamera({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Camera::main(), &first);
    first.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &second);
    second.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &side);
}

// No frame runs between placing the collider and casting, so the query has to see its position at
// once. The second ray goes through the bottom left corner and must miss, which rules out a cast
// that hits whatever its direction.
TEST_F(CameraTest, RayThroughAnObjectsScreenPointHitsIt) {
    MakeCamera({0, 30, -30}, {0, 0, 0});
    GameObject& tower = GameObject::Create("Tower");
    tower.layer = 29;
    tower.GetTransform().SetPosition({6, 0, 4});
    tower.AddComponent<SphereCollider>();
    const glm::vec3 screen = Camera::main()->WorldToScreenPoint({6, 0, 4});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Camera::main()->ScreenPointToRay(screen), Physics::kInfinity, LayerMask::Of(29), hit));
    EXPECT_EQ(&hit.collider->GetGameObject(), &tower);
    EXPECT_FALSE(
        Physics::Raycast(Camera::main()->ScreenPointToRay({0, 0, 0}), Physics::kInfinity, LayerMask::Of(29), hit));
}

// A bad dimension refuses the whole call: the valid height 600 and the valid width 800 must not be
// taken over either.
TEST_F(CameraTest, ScreenRefusesEmptySizes) {
    Screen::SetSize(0, 600);
    Screen::SetSize(800, -1);
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::Height(), 720);
    Screen::sleepTimeout = Screen::kNeverSleep;
    Screen::Reset();
    EXPECT_NE(Screen::sleepTimeout, Screen::kNeverSleep);
}

}  // namespace
}  // namespace citadel
