/*
 * Checks how an AnimatorController swaps placeholder clips for real ones and how an Animator moves
 * between states. The controller tests work on bare controllers, while the fixture tests attach an
 * Animator to an object and drive it through Engine::Frame. Triggers wait until the next frame
 * consumes them, so the tests step the engine between setting a parameter and reading the state.
 */
#include "platform/engine/Animator.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/AnimatorController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace citadel {
namespace {

// Seconds per step. Clip ends are reached within a few frames: a 0.25 s clip outlasts two steps
// and is over in the third.
constexpr float kFrame = 0.1f;

// Attack and Attack2 share the placeholder DummyAttack, so one assignment must reach both. Stab at
// 0.75 s replaces Slash at 0.5 s, and Hit, which sits on another placeholder, keeps its clip.
TEST(AnimatorController, OverrideReplacesEveryStateOfAPlaceholderAndTheLaterAssignmentWins) {
    AnimatorController controller = AnimatorController::WithPlaceholders().MakeOverride();
    EXPECT_TRUE(controller.SetOverride("DummyAttack", {"Slash", 0.5f}));
    EXPECT_TRUE(controller.SetOverride("DummyAttack", {"Stab", 0.75f}));
    for (const char* state : {"Attack", "Attack2"}) {
        SCOPED_TRACE(state);
        ASSERT_NE(controller.GetClip(state), nullptr);
        EXPECT_EQ(controller.GetClip(state)->name, "Stab");
        EXPECT_FLOAT_EQ(controller.GetClip(state)->length, 0.75f);
    }
    EXPECT_EQ(controller.GetClip("Hit")->name, "DummyHit");
}

// MakeOverride drops assignments made on its source: Flinch is set on the controller, yet the new
// one still answers DummyHit.
TEST(AnimatorController, UnsetOverrideRestoresThePlaceholderAndMakeOverrideStartsClean) {
    AnimatorController controller = AnimatorController::WithPlaceholders();
    controller.SetOverride("DummyHit", {"Flinch", 0.3f});
    // Compared in a single expression because the temporary controller is destroyed at its end,
    // and GetClip hands out a pointer.
    EXPECT_EQ(controller.MakeOverride().GetClip("Hit")->name, "DummyHit");
    // Assigning an empty clip is how an override is cleared.
    controller.SetOverride("DummyHit", {});
    EXPECT_EQ(controller.GetClip("Hit")->name, "DummyHit");
}

// SetOverride signals an unknown placeholder through its return value. The last two checks make
// sure the refused calls did not add a Jump state on the way.
TEST(AnimatorController, UnknownPlaceholderOrStateIsReportedNotInvented) {
    AnimatorController controller = AnimatorController::WithPlaceholders();
    EXPECT_FALSE(controller.SetOverride("DummyJump", {"Jump", 1}));
    EXPECT_FALSE(controller.SetOverride("", {"Jump", 1}));
    EXPECT_EQ(controller.GetClip("Jump"), nullptr);
    EXPECT_FALSE(controller.HasState("Jump"));
}

// googletest builds a new fixture for each test, so every test gets its own engine and scene.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { engine.Scenes().CreateScene("Test"); }

    // Gives three placeholders clips of different lengths (0.25, 2 and 1 s), so a test can tell by
    // timing which clip plays. Move is deliberately left on its placeholder for the clip length
    // test.
    Animator& MakeAnimator() {
        Animator& animator = GameObject::Create("Model").AddComponent<Animator>();
        animator.controller.SetOverride("DummyHit", {"Flinch", 0.25f});
        animator.controller.SetOverride("DummyDestroyed", {"Fall", 2});
        animator.controller.SetOverride("DummyAttack", {"Shoot", 1});
        return animator;
    }

    Engine engine;
};

TEST_F(AnimatorTest, ParametersReadBackAndUnknownOnesReadEmpty) {
    Animator& animator = MakeAnimator();
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0);
    EXPECT_FALSE(animator.GetBool("Destroyed"));
    animator.SetFloat("Speed", 3.5f);
    animator.SetBool("Destroyed", true);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 3.5f);
    EXPECT_TRUE(animator.GetBool("Destroyed"));
    animator.SetBool("Destroyed", false);
    EXPECT_FALSE(animator.GetBool("Destroyed"));
}

// Setting a trigger twice before a frame still counts as one firing, because it is a flag and not
// a queue of requests. The second frame shows that firing consumed it.
TEST_F(AnimatorTest, TriggerStaysSetUntilTheNextUpdateFiresItOnce) {
    Animator& animator = MakeAnimator();
    animator.SetTrigger("Hit");
    animator.SetTrigger("Hit");
    EXPECT_TRUE(animator.IsTriggerSet("Hit"));
    EXPECT_EQ(animator.TriggerCount("Hit"), 0);
    engine.Frame(kFrame);
    EXPECT_FALSE(animator.IsTriggerSet("Hit"));
    EXPECT_EQ(animator.TriggerCount("Hit"), 1);
    EXPECT_EQ(animator.LastTrigger(), "Hit");
    EXPECT_EQ(animator.CurrentState(), "Hit");
    engine.Frame(kFrame);
    EXPECT_EQ(animator.TriggerCount("Hit"), 1);
}

// A trigger reset before the frame leaves no trace in the count or in LastTrigger. Two different
// triggers set together both fire in one frame, and LastTrigger names the one set later.
TEST_F(AnimatorTest, ResetTriggerCancelsItAndTriggersFireInTheOrderSet) {
    Animator& animator = MakeAnimator();
    animator.SetTrigger("Spawn");
    animator.ResetTrigger("Spawn");
    engine.Frame(kFrame);
    EXPECT_EQ(animator.TriggerCount("Spawn"), 0);
    EXPECT_EQ(animator.LastTrigger(), "");

    animator.SetTrigger("Attack");
    animator.SetTrigger("NoSuchState");
    engine.Frame(kFrame);
    EXPECT_EQ(animator.LastTrigger(), "NoSuchState");
    EXPECT_EQ(animator.TriggerCount("NoSuchState"), 1);
    EXPECT_EQ(animator.CurrentState(), "Attack");  // a trigger without a state of its name changes nothing
}

TEST_F(AnimatorTest, TriggeredStateReturnsToRestAfterItsClip) {
    Animator& animator = MakeAnimator();
    engine.Frame(kFrame);
    EXPECT_EQ(animator.CurrentState(), "Idle");
    animator.SetTrigger("Hit");
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    EXPECT_EQ(animator.CurrentState(), "Hit");
    engine.Frame(kFrame);
    EXPECT_EQ(animator.CurrentState(), "Idle");  // 0.3 s played of a 0.25 s clip
}

// A flag outranks both the end of its clip and new triggers. The Hit trigger is consumed and
// counted but does not change the state.
TEST_F(AnimatorTest, FlagHoldsItsStateUntilCleared) {
    Animator& animator = MakeAnimator();
    animator.SetBool("Destroyed", true);
    engine.Frame(kFrame);
    animator.SetTrigger("Hit");
    // 30 steps of 0.1 s make 3 s, past the 2 s Destroyed clip, so a state that ended with its clip
    // would have left by now.
    for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
    EXPECT_EQ(animator.CurrentState(), "Destroyed");
    EXPECT_EQ(animator.TriggerCount("Hit"), 1);
    EXPECT_FLOAT_EQ(animator.GetClipLength("Destroyed"), 2);

    animator.SetBool("Destroyed", false);
    engine.Frame(kFrame);
    EXPECT_EQ(animator.CurrentState(), "Idle");
}

TEST_F(AnimatorTest, ClipLengthFollowsTheOverrideAndIsZeroForUnknownStates) {
    Animator& animator = MakeAnimator();
    EXPECT_FLOAT_EQ(animator.GetClipLength("Hit"), 0.25f);
    EXPECT_FLOAT_EQ(animator.GetClipLength("Move"), 0);  // still on its placeholder
    EXPECT_FLOAT_EQ(animator.GetClipLength("Jump"), 0);
}

// Trigger counting must not depend on finding a state, so an animator with an emptied controller
// can still be asked what was triggered.
TEST_F(AnimatorTest, ControllerWithoutStatesStillCountsTriggers) {
    Animator& animator = GameObject::Create("Bare").AddComponent<Animator>();
    animator.controller.states.clear();
    animator.SetTrigger("Hit");
    engine.Frame(kFrame);
    EXPECT_EQ(animator.TriggerCount("Hit"), 1);
    EXPECT_EQ(animator.CurrentState(), "");
}

}  // namespace
}  // namespace citadel
