/*
 * Moves an object frame by frame and checks which points its trail records, when they expire and
 * when they are dropped. The fixture's trail lives for 0.25 s against frames of 0.1 s, so a few
 * frames are enough to see points age out. The last test builds its own trails to check that their
 * storage never grows in flight.
 */
#include "platform/engine/TrailRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/Application.h"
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
    // The position is set first, so the frame that follows samples the new place.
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
    // The points at z = 1, 2 and 3 are 0.2, 0.1 and 0 s old; the one at z = 0 is 0.4 s old and
    // gone. The oldest point is at the front.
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

// A shot's trail fills up during its flight; growing the list then would touch the heap in the middle of a battle.
TEST_F(TrailRendererTest, AFullTrailAtThePacedFrameRateFitsTheRoomTakenWhenItCameIntoPlay) {
    for (const int frameRate : {30, 60, 0}) {
        for (const float seconds : {0.05f, 0.5f, 1.3f}) {
            Application::targetFrameRate = frameRate;
            GameObject& object = GameObject::Create("Shot");
            // Kept inactive until its time is set, because the room is taken on activation and
            // depends on the time and the target frame rate.
            object.SetActive(false);
            auto& fresh = object.AddComponent<TrailRenderer>();
            fresh.time = seconds;
            object.SetActive(true);
            const size_t room = fresh.Points().capacity();
            const float frame = 1.0f / static_cast<float>(frameRate > 0 ? frameRate : 60);
            size_t most = 0;
            // Runs for three lifetimes, so the trail fills up and then goes on dropping old
            // points: 0.5 s at 30 fps is about 45 frames for some 15 points. Each step of one unit
            // exceeds the minimum spacing.
            for (int i = 0; i < static_cast<int>(3 * seconds / frame); ++i) {
                object.GetTransform().SetPosition({0, 0, static_cast<float>(i)});
                engine.Frame(frame);
                most = std::max(most, fresh.Points().size());
            }
            EXPECT_GE(most, static_cast<size_t>(seconds / frame)) << frameRate << " fps, " << seconds << " s";
            // An unchanged capacity means that the list was never reallocated.
            EXPECT_EQ(fresh.Points().capacity(), room) << frameRate << " fps, " << seconds << " s";
        }
    }
    // The target frame rate is static and would otherwise carry over into later tests.
    Application::Reset();
}

}  // namespace
}  // namespace citadel
