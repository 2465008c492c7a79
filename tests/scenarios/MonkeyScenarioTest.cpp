// A careless player on every screen: seeded random taps, drags, pinches, wheel turns, keys and window resizes
// for minutes of game time. Nothing may crash (the sanitizer build runs it too), and no screen may get stuck:
// the scene stays, the game clock keeps running, and the back key always leads somewhere.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/HeadlessSession.h"
#include "battle/core/GameControl.h"
#include "platform/ScratchDirectory.h"
#include "platform/engine/Application.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSecondsPerScreen = 180;
constexpr std::array kKeys = {_KeyCode::Escape,    _KeyCode::Space, _KeyCode::Return,    _KeyCode::Alpha1,
                              _KeyCode::Alpha9,    _KeyCode::Q,     _KeyCode::F,         _KeyCode::Delete,
                              _KeyCode::LeftArrow, _KeyCode::F11,   _KeyCode::LeftShift, _KeyCode::Tab};

// One gesture at a time, each spread over the frames a hand takes.
class Monkey {
public:
    explicit Monkey(uint32_t seed) : random(seed) {}

    // Counts what was done, for the message of a failure.
    int gestures = 0;

    void Act(int frame) {
        if (frame < busyUntil) return Continue();
        EndGesture();
        std::uniform_int_distribution<int> pick(0, 7);
        ++gestures;
        switch (pick(random)) {
            case 0:  // tap
                Input::BeginTouch(0, Point());
                StartGesture(frame, 0, 2, 1);
                break;
            case 1:  // drag
                Input::BeginTouch(0, Point());
                StartGesture(frame, 0, 20, 1);
                break;
            case 2:  // pinch
                Input::BeginTouch(0, Point());
                Input::BeginTouch(1, Point());
                StartGesture(frame, 0, 25, 2);
                break;
            case 3:  // click
                Input::SetMousePosition(Point());
                Input::PressMouseButton(std::uniform_int_distribution<int>(0, Input::kMouseButtons - 1)(random));
                StartGesture(frame, 1, 3, 0);
                break;
            case 4:
                Input::ScrollMouse({0, std::uniform_real_distribution<float>(-5, 5)(random)});
                break;
            case 5: {
                const _KeyCode key = kKeys[std::uniform_int_distribution<size_t>(0, kKeys.size() - 1)(random)];
                Input::PressKey(key);
                pressedKey = key;
                StartGesture(frame, 2, 2, 0);
                break;
            }
            case 6:
                Screen::SetSize(std::uniform_int_distribution<int>(160, 2560)(random),
                                std::uniform_int_distribution<int>(120, 1600)(random));
                break;
            default:  // a pause between gestures
                StartGesture(frame, -1, std::uniform_int_distribution<int>(1, 30)(random), 0);
                break;
        }
    }

    // Lifts every finger, button and key still down.
    void EndGesture() {
        for (int finger = 0; finger < fingers; ++finger) Input::EndTouch(finger);
        if (kind == 1)
            for (int button = 0; button < Input::kMouseButtons; ++button) Input::ReleaseMouseButton(button);
        if (kind == 2) Input::ReleaseKey(pressedKey);
        fingers = 0;
        kind = -1;
    }

private:
    glm::vec2 Point() {
        return {std::uniform_real_distribution<float>(-20, float(Screen::Width()) + 20)(random),
                std::uniform_real_distribution<float>(-20, float(Screen::Height()) + 20)(random)};
    }
    void StartGesture(int frame, int gestureKind, int frames, int touching) {
        kind = gestureKind;
        busyUntil = frame + frames;
        fingers = touching;
    }
    void Continue() {
        for (int finger = 0; finger < fingers; ++finger) Input::MoveTouch(finger, Point());
    }

    std::mt19937 random;
    int busyUntil = 0;
    int kind = -1;
    int fingers = 0;
    _KeyCode pressedKey = _KeyCode::None;
};

// Every screen runs with what the game sets up around it: the save database in a data directory of its own, the
// stores and the local services, so a menu can open the level select, a leaderboard or an advertisement.
class MonkeyScenarioTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_FALSE(data.Path().empty());
        HeadlessOptions options;
        options.dataDir = data.Path().string();
        options.seed = 7;
        session = std::make_unique<HeadlessSession>(options);
        ASSERT_EQ(session->Error(), "");
    }
    void TearDown() override {
        session.reset();
        Input::Reset();
        Screen::Reset();
        Time::SetTimeScale(1);
        Application::Reset();
    }

    test::ScratchDirectory data;
    std::unique_ptr<HeadlessSession> session;
};

TEST_P(MonkeyScenarioTest, NoGestureCrashesOrStrandsTheScreen) {
    Engine& engine = session->GetEngine();
    ASSERT_EQ(engine.Scenes().LoadSceneNow(GetParam()), "");
    Monkey monkey(static_cast<uint32_t>(std::hash<std::string>{}(GetParam())));
    const int frames = static_cast<int>(kSecondsPerScreen / kFrame);
    for (int frame = 0; frame < frames; ++frame) {
        monkey.Act(frame);
        engine.Frame(kFrame);
        ASSERT_NE(engine.Scenes().GetActiveScene(), nullptr) << "after " << monkey.gestures << " gestures";
    }
    monkey.EndGesture();
    // The back key leads out of any pause a gesture opened; a lost battle may stay over.
    for (int press = 0; press < 4 && GameControl::GetGameState() == _GameState::Pause; ++press) {
        Input::PressKey(_KeyCode::Escape);
        engine.Frame(kFrame);
        Input::ReleaseKey(_KeyCode::Escape);
        engine.Frame(kFrame);
    }
    const double before = Time::GameTime();
    engine.RunFor(1.0, kFrame);
    EXPECT_TRUE(Time::GameTime() > before || GameControl::IsGameOver())
        << "the game clock stands after " << monkey.gestures << " gestures";
}

std::string ScreenTestName(const ::testing::TestParamInfo<std::string>& scene) {
    std::string name;
    for (char c : scene.param)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Screens, MonkeyScenarioTest, ::testing::ValuesIn(Content::SceneNames()), ScreenTestName);

}  // namespace
}  // namespace citadel
