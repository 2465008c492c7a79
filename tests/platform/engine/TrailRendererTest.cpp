#include "platform/engine/TrailRenderer.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace citadel {
namespace {

constexpr float kFrame = 0.1f;

class TrailRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().CreateScene("Test");
        trail = &GameObject::Create("Shot").AddComponent<TrailRenderer>();
        trail->time = 0.25f;
    }
    void MoveAndFrame(glm::vec3 position) {
        trail->GetTransform().SetPosition(position);
        engine.Frame(kFrame);
    }

    Engine engine;
    TrailRenderer* trail = nullptr;
};

TEST_F(TrailRendererTest, RecordsWhereTheObjectWentForItsTimeOnly) {
    MoveAndFrame({0, 0, 0});
    MoveAndFrame({0, 0, 0.05f});  // closer than the minimum spacing: not recorded
    MoveAndFrame({0, 0, 1});
    ASSERT_EQ(trail->Points().size(), 2u);
    EXPECT_EQ(trail->Points().back().position, glm::vec3(0, 0, 1));
    MoveAndFrame({0, 0, 2});
    MoveAndFrame({0, 0, 3});
    ASSERT_EQ(trail->Points().size(), 3u);  // 0.25 s at 0.1 s a frame
    EXPECT_EQ(trail->Points().front().position, glm::vec3(0, 0, 1));
}

TEST_F(TrailRendererTest, ClearedOnDemandAndWhenTheObjectLeavesPlay) {
    MoveAndFrame({0, 0, 0});
    MoveAndFrame({0, 0, 1});
    trail->Clear();
    EXPECT_TRUE(trail->Points().empty());
    MoveAndFrame({0, 0, 2});
    trail->GetGameObject().SetActive(false);
    EXPECT_TRUE(trail->Points().empty());
}

}  // namespace
}  // namespace citadel
