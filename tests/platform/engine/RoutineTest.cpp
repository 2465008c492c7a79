/*
 * Checks how routines, coroutines owned by a component, start, wait, resume and end. StartRoutine
 * runs a body at once up to its first wait; after that Engine::Frame resumes it when the wait is
 * over. The Waiter component's routines append to a log, or record fixed-step numbers, and the
 * tests drive frames of chosen length and compare the records. Time scale and fixed step length
 * are set through the static Time, so a test that depends on them sets them before it runs its
 * frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

// At this length a wait of n seconds at normal speed is expected to take 60 n frames.
constexpr float kFrame = 1.0f / 60.0f;

class Waiter : public Component {
    CITADEL_COMPONENT(Waiter)
public:
    std::vector<std::string> log;
    int fixedUpdates = 0;
    // A one-shot request: the next FixedUpdate clears it as it starts the routine, so later steps
    // don't start a second one.
    bool startStepperInFixedUpdate = false;
    std::vector<uint64_t> stepsResumedIn;  // the fixed-step count at each resume of `Stepper`
    void FixedUpdate() override {
        ++fixedUpdates;
        if (std::exchange(startStepperInFixedUpdate, false)) StartRoutine(Stepper());
    }
    // Never finishes by itself; it runs until its object is deactivated.
    Routine Stepper() {
        while (true) {
            co_await FixedStep();
            stepsResumedIn.push_back(Time::FixedStepCount());
        }
    }

    // The tag is taken by value because the coroutine outlives the call: a reference to a
    // temporary string would dangle after the first wait.
    Routine WaitGame(float seconds, std::string tag) {
        co_await Seconds(seconds);
        log.push_back(tag);
    }
    Routine WaitReal(float seconds, std::string tag) {
        co_await RealSeconds(seconds);
        log.push_back(tag);
    }
    Routine Child(std::string tag) {
        log.push_back(tag + ".in");
        co_await Seconds(0.5f);
        log.push_back(tag + ".out");
    }
    Routine Parent() {
        log.push_back("parent.begin");
        co_await Child("child");
        log.push_back("parent.end");
    }
    // Logs before it waits, so the first entry is written inside StartRoutine and n frames give up
    // to n + 1 entries.
    Routine Tick(std::string tag, int times) {
        for (int i = 0; i < times; ++i) {
            log.push_back(tag);
            co_await NextFrame();
        }
    }
    Routine DeactivateSelf() {
        co_await NextFrame();
        GetGameObject().SetActive(false);
        log.push_back("after deactivate");  // runs: the routine ends at its next wait
        co_await NextFrame();
        log.push_back("never");
    }
    // The predicates read the flag through the pointer each time they are checked, so the flag
    // must live as long as the routine waits.
    Routine WaitFlag(bool* flag) {
        co_await Until([flag] { return *flag; });
        log.push_back("until");
        co_await While([flag] { return *flag; });
        log.push_back("while");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { engine.Scenes().CreateScene("Test"); }
    Waiter& MakeWaiter() { return GameObject::Create("W").AddComponent<Waiter>(); }
    // Frames until `tag` shows up in the log, or -1.
    int FramesUntil(Waiter& waiter, const std::string& tag, int limit = 1000) {
        // Counting starts at 1, and the log is searched after each frame, so the result is the
        // number of frames run, including the one that wrote the tag.
        for (int frame = 1; frame <= limit; ++frame) {
            engine.Frame(kFrame);
            for (const auto& entry : waiter.log)
                if (entry == tag) return frame;
        }
        return -1;
    }
    Engine engine;
};

struct WaitCase {
    const char* name;
    float timeScale;
    int gameFrames;  // frames until Seconds(1) resumes; -1: never within the limit
    int realFrames;  // frames until RealSeconds(1) resumes
};
// At scale 2.5 a frame advances game time by 2.5 / 60 s, so one second takes 60 / 2.5 = 24 frames.
// Real time ignores the scale.
const WaitCase waitCases[] = {
    {"normal speed", 1.0f, 60, 60},
    {"paused: game time stands still", 0.0f, -1, 60},
    {"fast-forward", 2.5f, 24, 60},
};

TEST_F(RoutineTest, GameAndRealTimeWaitsAtEachTimeScale) {
    for (const auto& c : waitCases) {
        SCOPED_TRACE(c.name);
        Waiter& waiter = MakeWaiter();
        Time::SetTimeScale(c.timeScale);
        waiter.StartRoutine(waiter.WaitGame(1.0f, "game"));
        EXPECT_EQ(FramesUntil(waiter, "game", 200), c.gameFrames);
        // A second waiter keeps the logs apart, and starting it only now makes its frames count
        // from its own start. In the paused case the first waiter is still waiting here.
        Waiter& realWaiter = MakeWaiter();
        realWaiter.StartRoutine(realWaiter.WaitReal(1.0f, "real"));
        EXPECT_EQ(FramesUntil(realWaiter, "real", 200), c.realFrames);
        Time::SetTimeScale(1.0f);
    }
}

struct FixedCase {
    const char* name;
    float timeScale;
    int minPerFrame;
    int maxPerFrame;
    int totalInOneSecond;  // of real time, 60 frames
};
const FixedCase fixedCases[] = {
    {"paused", 0.0f, 0, 0, 0},
    {"normal: 1.11 steps of 0.015 per frame", 1.0f, 1, 2, 66},
    {"fast-forward: 2.78 steps per frame", 2.5f, 2, 3, 166},
};

// Each case builds its own engine and scene. The totals are exact and leave little room: 66 steps
// use 0.99 s, and 0.005 s carried in from elsewhere would already make a 67th.
TEST(FixedStepTest, StepsPerFrameFollowTheTimeScale) {
    for (const auto& c : fixedCases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        engine.Scenes().CreateScene("Test");
        Waiter& waiter = GameObject::Create("W").AddComponent<Waiter>();
        Time::SetFixedDeltaTime(0.015f);
        Time::SetTimeScale(c.timeScale);
        for (int frame = 0; frame < 60; ++frame) {
            const int before = waiter.fixedUpdates;
            engine.Frame(kFrame);
            EXPECT_GE(waiter.fixedUpdates - before, c.minPerFrame);
            EXPECT_LE(waiter.fixedUpdates - before, c.maxPerFrame);
        }
        EXPECT_EQ(waiter.fixedUpdates, c.totalInOneSecond);
    }
}

// A routine waiting for the next fixed step resumes in every step after the one it began waiting in, wherever it
// began: outside the frame, in the step's own per-step hook (whose pass comes before the routines'), or in a frame
// that runs no step at all.
struct StepperCase {
    const char* name;
    bool startInFixedUpdate;
    float firstFrame;  // real seconds of the first frame; shorter than a step runs none
};
const StepperCase stepperCases[] = {
    {"started before the frame", false, kFrame},
    {"started by the step's FixedUpdate", true, kFrame},
    {"started before a frame without a step", false, 0.001f},
};

TEST_F(RoutineTest, FixedStepWaitsResumeInEveryFollowingStep) {
    for (const auto& c : stepperCases) {
        SCOPED_TRACE(c.name);
        Time::SetFixedDeltaTime(0.015f);
        Waiter& waiter = MakeWaiter();
        engine.Frame(0.0f);  // the waiter starts
        // The step in which the waiting begins, which must not resume it. With 10 steps done, a
        // routine started outside the frame first resumes in step 11; one started by FixedUpdate
        // begins waiting in step 11 and first resumes in step 12.
        const uint64_t startStep = Time::FixedStepCount() + (c.startInFixedUpdate ? 1 : 0);
        if (c.startInFixedUpdate)
            waiter.startStepperInFixedUpdate = true;
        else
            waiter.StartRoutine(waiter.Stepper());
        engine.Frame(c.firstFrame);
        for (int frame = 0; frame < 30; ++frame) engine.Frame(kFrame);
        std::vector<uint64_t> expected;
        // Lists each later step once, so a skipped step or a double resume fails the comparison.
        for (uint64_t step = startStep + 1; step <= Time::FixedStepCount(); ++step) expected.push_back(step);
        // Without this, two empty lists would compare equal and the case would pass without
        // testing anything.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(waiter.stepsResumedIn, expected);
        // Ends the endless Stepper before the next case makes its own waiter.
        waiter.GetGameObject().SetActive(false);
    }
}

TEST_F(RoutineTest, AwaitedRoutineRunsInsideItsParent) {
    Waiter& waiter = MakeWaiter();
    waiter.StartRoutine(waiter.Parent());
    // No frame has run yet: starting the parent also runs the child up to its first wait.
    EXPECT_EQ(waiter.log, (std::vector<std::string>{"parent.begin", "child.in"}));
    // 0.5 s is 30 frames, so the parent goes on in the very frame in which the child ends, with no
    // extra frame for the return.
    EXPECT_EQ(FramesUntil(waiter, "parent.end"), 30);
    EXPECT_EQ(waiter.log, (std::vector<std::string>{"parent.begin", "child.in", "child.out", "parent.end"}));
}

TEST_F(RoutineTest, RoutinesResumeInStartOrder) {
    Waiter& waiter = MakeWaiter();
    waiter.StartRoutine(waiter.Tick("a", 3));
    waiter.StartRoutine(waiter.Tick("b", 3));
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    // Three rounds after two frames, as the first round was logged by the StartRoutine calls.
    EXPECT_EQ(waiter.log, (std::vector<std::string>{"a", "b", "a", "b", "a", "b"}));
}

// The object goes inactive in the first frame, long before "late" is due at frame 30. The 60
// frames after reactivation would be ample for it, so its absence shows that the routine was
// ended, not suspended.
TEST_F(RoutineTest, DeactivationStopsRoutinesForGood) {
    Waiter& waiter = MakeWaiter();
    waiter.StartRoutine(waiter.WaitGame(0.5f, "late"));
    waiter.StartRoutine(waiter.DeactivateSelf());
    for (int i = 0; i < 5; ++i) engine.Frame(kFrame);
    waiter.GetGameObject().SetActive(true);
    for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
    EXPECT_EQ(waiter.log, (std::vector<std::string>{"after deactivate"}));
}

TEST_F(RoutineTest, StartOnInactiveObjectDoesNothing) {
    Waiter& waiter = MakeWaiter();
    waiter.GetGameObject().SetActive(false);
    // An id of 0 means nothing was started. Tick logs before its first wait, so the empty log
    // shows that the body never began.
    EXPECT_EQ(waiter.StartRoutine(waiter.Tick("t", 1)), 0u);
    EXPECT_TRUE(waiter.log.empty());
}

TEST_F(RoutineTest, UntilAndWhileFollowTheirPredicate) {
    Waiter& waiter = MakeWaiter();
    bool flag = false;
    waiter.StartRoutine(waiter.WaitFlag(&flag));
    engine.Frame(kFrame);
    EXPECT_TRUE(waiter.log.empty());
    flag = true;
    engine.Frame(kFrame);
    EXPECT_EQ(waiter.log, (std::vector<std::string>{"until"}));
    // The flag is still true, so the second wait holds for another frame and adds nothing to the
    // log.
    engine.Frame(kFrame);
    EXPECT_EQ(waiter.log.size(), 1u);
    flag = false;
    engine.Frame(kFrame);
    EXPECT_EQ(waiter.log, (std::vector<std::string>{"until", "while"}));
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatOne) {
    Waiter& waiter = MakeWaiter();
    RoutineId a = waiter.StartRoutine(waiter.WaitGame(0.1f, "a"));
    waiter.StartRoutine(waiter.WaitGame(0.1f, "b"));
    waiter.StopRoutine(a);
    // 0.1 s is 6 frames, so 10 are enough for both waits; "a" is missing because it was stopped,
    // not because it was late.
    for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
    EXPECT_EQ(waiter.log, (std::vector<std::string>{"b"}));
}

}  // namespace
}  // namespace citadel
