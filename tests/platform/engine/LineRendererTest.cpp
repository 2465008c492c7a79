/*
 * Checks the point list of a LineRenderer: its default two points, resizing, refusal of bad
 * indices and counts, and conversion of world points into the space the line uses. Refusals are
 * observed through the captured log as well as the unchanged line.
 */
#include "platform/engine/LineRenderer.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"

namespace citadel {
namespace {

class LineRendererTest : public ::testing::Test {
protected:
    void SetUp() override { engine.Scenes().CreateScene("Test"); }

    Engine engine;
    // Members are built in declaration order, so the engine exists before the beam is created; all
    // three are built before SetUp runs.
    LineRenderer& line = GameObject::Create("Beam").AddComponent<LineRenderer>();
    LogCapture log;
};

TEST_F(LineRendererTest, StartsAsOneUnitAlongForwardAndResizesWithPointsAtTheOrigin) {
    ASSERT_EQ(line.GetPositionCount(), 2);
    EXPECT_EQ(line.GetPosition(1), glm::vec3(0, 0, 1));
    line.SetPositionCount(4);
    EXPECT_EQ(line.GetPosition(3), glm::vec3(0));
    EXPECT_EQ(line.GetPosition(1), glm::vec3(0, 0, 1));
    line.SetPositionCount(1);
    EXPECT_EQ(line.GetPositionCount(), 1);
}

TEST_F(LineRendererTest, RefusesPointsAndCountsThatDoNotExist) {
    line.SetPosition(2, {5, 5, 5});
    line.SetPosition(-1, {5, 5, 5});
    line.SetPositionCount(-3);
    EXPECT_EQ(line.GetPositionCount(), 2);
    // Reading a missing point gives the zero vector and logs a message, just as writing one does.
    EXPECT_EQ(line.GetPosition(7), glm::vec3(0));
    EXPECT_EQ(log.Count("LineRenderer \"Beam\": point 2 does not exist, the line has 2"), 1u);
    EXPECT_EQ(log.Count("LineRenderer \"Beam\": point -1 does not exist, the line has 2"), 1u);
    EXPECT_EQ(log.Count("LineRenderer \"Beam\": point 7 does not exist, the line has 2"), 1u);
    EXPECT_EQ(log.Count("LineRenderer \"Beam\": a line cannot have -3 points"), 1u);
}

TEST_F(LineRendererTest, WorldPointsLandInTheSpaceTheLineKeeps) {
    Transform& transform = line.GetTransform();
    transform.SetPosition({10, 0, 0});
    transform.SetRotation(EulerDegrees(0, 90, 0));  // local +z is world +x
    const glm::vec3 world{13, 0, 0};
    line.SetWorldPosition(1, world);
    EXPECT_EQ(line.GetPosition(1), world);
    line.useWorldSpace = false;
    line.SetWorldPosition(1, world);
    // Relative to the object the point is (3, 0, 0), and undoing the yaw turns that into (0, 0,
    // 3).
    EXPECT_LT(glm::distance(line.GetPosition(1), glm::vec3(0, 0, 3)), 1e-5f);
}

}  // namespace
}  // namespace citadel
