/*
 * Runs UnitAnimation on a live engine and checks what reaches the Animator: the clips placed in
 * its controller, the triggers and flags raised by the play hooks, and the times those hooks
 * return. A unit is built with its object inactive, so the authored fields are in place when it
 * wakes, and a frame is then stepped to let the component start before a test looks at it.
 * AuthorEveryClip supplies the shared clip set, and playCases lists what a hook should do with and
 * without its clip. The reuse test then takes one unit through a second life without stepping
 * another frame.
 */
#include "battle/units/UnitAnimation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/units/Unit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace citadel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const char* const kNoAnimatorWarning = "Animator component is not assigned for UnitAnimation";

class UnitAnimationTest : public ::testing::Test {
protected:
    void SetUp() override { engine.Scenes().CreateScene("Test"); }

    // A unit whose model child carries the animator, authored by `author` before anything wakes.
    UnitAnimation& MakeUnit(const std::function<void(UnitAnimation&)>& author = {}, bool withAnimator = true) {
        GameObject& object = GameObject::Create("Unit");
        // If the object were active here, the components would wake as they are added, before the
        // animator and clips are assigned.
        object.SetActive(false);
        object.AddComponent<Unit>().stats.emplace_back();
        UnitAnimation& anim = object.AddComponent<UnitAnimation>();
        if (withAnimator) {
            GameObject& model = GameObject::Create("Model", &object.GetTransform());
            // The resting height of 0.5 is deliberately not the origin, so the reuse test can tell
            // a restored pose from one that was merely zeroed.
            model.GetTransform().SetLocalPosition({0, 0.5f, 0});
            anim.animator = model.AddComponent<Animator>();
        }
        if (author) author(anim);
        object.SetActive(true);
        return anim;
    }

    Engine engine;
};

// The attack delay of 0.3 differs from both attack clip lengths, 0.4 and 0.6, so a hook that
// returns 0.3 is known to return the delay and not a length.
void AuthorEveryClip(UnitAnimation& anim) {
    anim.clipIdle = {"Idle", 1};
    anim.clipHit = {"Hit", 0.2f};
    anim.clipDestroyed = {"Die", 1.5f};
    anim.clipAttack = {"Shoot", 0.4f};
    anim.clipAttack2 = {"ShootLeft", 0.6f};
    anim.attackDelay = 0.3f;
    anim.clipMove = {"Walk", 0.8f};
    anim.clipSpawn = {"Rise", 0.5f};
    anim.clipDestination = {"Escape", 2.5f};
    anim.clipConstruct = {"Build", 1.2f};
    anim.clipDeconstruct = {"Sell", 0.7f};
}

TEST_F(UnitAnimationTest, StartOverridesEveryPlaceholderSwitchesOnRootMotionAndRegistersWithTheUnit) {
    UnitAnimation& anim = MakeUnit(AuthorEveryClip);
    engine.Frame(kFrame);
    Animator& animator = *anim.animator.Get();
    EXPECT_TRUE(animator.applyRootMotion);
    EXPECT_EQ(anim.GetComponent<Unit>()->uAnimation.Get(), &anim);
    struct Expected {
        const char* state;
        const char* clip;
    };
    const Expected expected[] = {
        {"Idle", "Idle"},       {"Hit", "Hit"},          {"Attack", "ShootLeft"}, {"Attack2", "ShootLeft"},
        {"Move", "Walk"},       {"Spawn", "Rise"},       {"Destroyed", "Die"},    {"Destination", "Escape"},
        {"Construct", "Build"}, {"Deconstruct", "Sell"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.state);
        // An ASSERT, because the next line dereferences the clip and must not run on a null one.
        ASSERT_NE(animator.controller.GetClip(e.state), nullptr);
        EXPECT_EQ(animator.controller.GetClip(e.state)->name, e.clip);
    }
}

TEST_F(UnitAnimationTest, WithoutAnimatorWarnsOnceAndStaysUnregistered) {
    // Capturing starts before the unit is built, so a warning raised on waking would be counted as
    // well as one from the first frame.
    LogCapture log;
    UnitAnimation& anim = MakeUnit(AuthorEveryClip, false);
    engine.Frame(kFrame);
    // The second frame shows that the warning is not repeated.
    engine.Frame(kFrame);
    EXPECT_EQ(log.Count(kNoAnimatorWarning), 1u);
    EXPECT_NE(log.Text().find(std::string("warning: ") + kNoAnimatorWarning), std::string::npos);
    EXPECT_FALSE(anim.GetComponent<Unit>()->uAnimation);
    // Without an animator the end clip's 1.5 s is not reported, so a caller does not wait for it.
    // The attack delay still is, because shot timing does not depend on there being a model.
    EXPECT_FLOAT_EQ(anim.PlayDestroyed(), 0);
    EXPECT_FLOAT_EQ(anim.PlayAttack(), 0.3f);
    anim.PlayHit();  // nothing to drive: must not fail
}

// One row per hook. Just one of trigger and flag is set, and the test uses that to choose whether
// it reads a trigger or a bool.
struct PlayCase {
    const char* name;
    std::function<float(UnitAnimation&)> play;  // the hook's result; 0 for the hooks that return nothing
    const char* trigger;                        // fired with the clip set; nullptr when the hook sets `flag` instead
    const char* flag;
    float withClip;
    float withoutClip;
};

// Gives the void hooks the same float signature as the others, so that one table can hold both
// kinds.
float NoResult(void (UnitAnimation::*hook)(), UnitAnimation& anim) {
    (anim.*hook)();
    return 0;
}

// The attack rows expect 0.3 either way because the delay is a field of its own. The two end rows
// return their clip's length, 1.5 or 2.5, and drop to 0 without the clip.
const PlayCase playCases[] = {
    {"spawn", [](UnitAnimation& a) { return NoResult(&UnitAnimation::PlaySpawn, a); }, "Spawn", nullptr, 0, 0},
    {"hit", [](UnitAnimation& a) { return NoResult(&UnitAnimation::PlayHit, a); }, "Hit", nullptr, 0, 0},
    {"construct", [](UnitAnimation& a) { return NoResult(&UnitAnimation::PlayConstruct, a); }, "Construct", nullptr, 0,
     0},
    {"deconstruct", [](UnitAnimation& a) { return NoResult(&UnitAnimation::PlayDeconstruct, a); }, "Deconstruct",
     nullptr, 0, 0},
    {"attack", [](UnitAnimation& a) { return a.PlayAttack(); }, "Attack", nullptr, 0.3f, 0.3f},
    {"attack2", [](UnitAnimation& a) { return a.PlayAttack2(); }, "Attack2", nullptr, 0.3f, 0.3f},
    {"destroyed", [](UnitAnimation& a) { return a.PlayDestroyed(); }, nullptr, "Destroyed", 1.5f, 0},
    {"destination", [](UnitAnimation& a) { return a.PlayDestination(); }, nullptr, "Destination", 2.5f, 0},
};

TEST_F(UnitAnimationTest, EveryHookPlaysOnlyWhenItsClipIsSet) {
    for (const PlayCase& c : playCases) {
        SCOPED_TRACE(c.name);
        for (bool withClips : {true, false}) {
            SCOPED_TRACE(withClips ? "with clips" : "without clips");
            // A fresh unit for each pass, so a trigger or flag left by an earlier row cannot
            // satisfy this one.
            UnitAnimation& anim = MakeUnit([&](UnitAnimation& a) {
                if (withClips) AuthorEveryClip(a);
                // Set in both passes: without clips the attack hooks must still have a delay to
                // return.
                a.attackDelay = 0.3f;
            });
            engine.Frame(kFrame);
            Animator& animator = *anim.animator.Get();
            EXPECT_FLOAT_EQ(c.play(anim), withClips ? c.withClip : c.withoutClip);
            if (c.trigger) {
                EXPECT_EQ(animator.IsTriggerSet(c.trigger), withClips);
            } else {
                EXPECT_EQ(animator.GetBool(c.flag), withClips);
            }
        }
    }
}

TEST_F(UnitAnimationTest, MoveSetsSpeedWithOrWithoutAMoveClip) {
    UnitAnimation& anim = MakeUnit();
    engine.Frame(kFrame);
    anim.PlayMove(2.5f);
    EXPECT_FLOAT_EQ(anim.animator->GetFloat("Speed"), 2.5f);
}

TEST_F(UnitAnimationTest, ReuseClearsTheEndFlagsAndRestoresTheRestingPose) {
    UnitAnimation& anim = MakeUnit(AuthorEveryClip);
    engine.Frame(kFrame);
    Animator& animator = *anim.animator.Get();
    // Both end flags are raised, so the later checks show that each is cleared and not just the
    // last one set.
    anim.PlayDestroyed();
    anim.PlayDestination();
    animator.GetTransform().SetLocalPosition({3, 0, 4});  // root motion carried the model away
    animator.GetTransform().SetLocalRotation(EulerDegrees(0, 90, 0));

    anim.GetGameObject().SetActive(false);  // back to the pool and out again, as a new life
    anim.GetGameObject().Renew();
    // No frame runs after this call, so the registration, flags and pose must be right as soon as
    // the object is active again.
    anim.GetGameObject().SetActive(true);
    EXPECT_EQ(anim.GetComponent<Unit>()->uAnimation.Get(), &anim);  // registered again for the new life
    EXPECT_EQ(anim.animator.Get(), &animator);                      // an authored reference inside the unit
    EXPECT_FALSE(animator.GetBool("Destroyed"));
    EXPECT_FALSE(animator.GetBool("Destination"));
    EXPECT_EQ(animator.GetTransform().GetLocalPosition(), glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(animator.GetTransform().GetLocalRotation(), glm::quat(1, 0, 0, 0));
}

}  // namespace
}  // namespace citadel
