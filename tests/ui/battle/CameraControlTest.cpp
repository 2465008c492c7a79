/*
 * Drives a CameraControl through simulated touches, mouse input and direct calls, one engine frame
 * at a time, and checks the focus, the distance and the blur that result. The fixture builds the
 * screen, the camera and the limits, then runs a frame so that the control has taken up its
 * settings before a test begins. Input is set between frames and takes effect in the next one, so
 * the helpers run a frame after each step. Most expectations go through the projection: a ground
 * point is followed to the screen and back to see whether it stayed under the pointer.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "battle/core/BattleTestScene.h"
#include "battle/core/Citadel.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/BlurEffect.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Time.h"
#include "ui/battle/CameraControl.h"
#include "ui/battle/UIMainControl.h"

namespace citadel {
namespace {

using test::BattleTestScene;
using test::kFrame;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-2f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// An 800 × 600 screen and a camera 20 up and 20 back, tilted 45° down onto the origin (about 28.3 away), free to
// move its focus 10 along x and 5 along z, between 10 and 40 away.
class CameraControlTest : public ::testing::Test {
protected:
    // The pose and the limits are set before the first frame because the control works out its
    // starting focus and checks its limits by the end of it.
    void SetUp() override {
        Screen::SetSize(800, 600);
        GameObject& eye = GameObject::Create("Main Camera");
        eye.GetTransform().SetPositionAndRotation({0, 20, -20}, EulerDegrees(45, 0, 0));
        camera = &eye.AddComponent<Camera>();
        control = &eye.AddComponent<CameraControl>();
        control->minPosX = -10;
        control->maxPosX = 10;
        control->minPosZ = -5;
        control->maxPosZ = 5;
        control->zoomMin = 10;
        control->zoomMax = 40;
        Frame();
    }
    // Input, screen size, time scale and the dragged tower are static state that outlives the
    // fixture, so a test that leaves them changed would disturb the next one.
    void TearDown() override {
        Input::Reset();
        Screen::Reset();
        Time::SetTimeScale(1);
        UnitTower::ExitDragNDrop();
    }

    void Frame() { scene.engine.Frame(kFrame); }
    // Counts frames of kFrame and does not look at the game clock, so it also advances while the
    // time scale is 0.
    void RunReal(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) Frame();
    }
    glm::vec2 OnScreen(glm::vec3 world) const {
        const glm::vec3 point = camera->WorldToScreenPoint(world);
        return {point.x, point.y};
    }
    // The ground point under a screen point.
    glm::vec3 Under(glm::vec2 screen) const {
        // The ground is the plane y = 0, so the ray meets it where origin.y + t * direction.y = 0.
        // From a height of 20 along a unit direction 45° down, t = 20 / 0.707, about 28.3. A level
        // ray has no such point.
        const Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
        return ray.GetPoint(-ray.origin.y / ray.direction.y);
    }
    // One finger from `from` to `to` in four moves, then lifted.
    void Swipe(glm::vec2 from, glm::vec2 to) {
        Input::BeginTouch(0, from);
        Frame();
        for (int step = 1; step <= 4; ++step) {
            // The divisor is a float so that the fractions come out as 0.25, 0.5, 0.75 and 1;
            // whole-number division would leave the finger at the start until the last step.
            Input::MoveTouch(0, glm::mix(from, to, step / 4.0f));
            Frame();
        }
        Input::EndTouch(0);
        Frame();
    }
    // Unlike Swipe, the whole distance is covered in a single frame.
    void MouseDrag(glm::vec2 from, glm::vec2 to) {
        Input::SetMousePosition(from);
        Input::PressMouseButton(0);
        Frame();
        Input::SetMousePosition(to);
        Frame();
        Input::ReleaseMouseButton(0);
        Frame();
    }
    // A button covering the middle of the screen.
    void AddInterface() {
        GameObject::Create("EventSystem").AddComponent<EventSystem>();
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& button = GameObject::Create("Button", &canvas.GetTransform());
        // A 200 by 200 square from (300, 200), so its centre is (400, 300), the middle of the 800
        // × 600 screen.
        button.AddComponent<RectTransform>().PlaceInParent({300, 200}, {200, 200});
        button.AddComponent<Image>();
    }

    BattleTestScene scene;
    Camera* camera = nullptr;
    CameraControl* control = nullptr;
};

TEST_F(CameraControlTest, StartsLookingWhereTheSceneAimedIt) {
    EXPECT_EQ(CameraControl::instance.Get(), control);
    ExpectNear(control->GetFocus(), {0, 0, 0});
    // The camera is 20 up and 20 back: sqrt(20² + 20²) = 28.284.
    EXPECT_NEAR(control->GetDistance(), 28.284f, 1e-2f);
}

TEST_F(CameraControlTest, ADragKeepsTheGroundUnderThePointerWithinTheLimits) {
    struct Case {
        const char* name;
        bool mouse;
        glm::vec2 move;
        bool pastTheLimits;
    };
    const Case cases[] = {
        {"finger", false, {-120, -60}, false},
        {"mouse", true, {-120, -60}, false},
        {"finger far beyond the limits", false, {-3000, -3000}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraControl::SetPosition({0, 0, 0});
        // SetPosition glides, so the camera needs time to settle before the origin's place on the
        // screen is measured; otherwise the previous case's pan would leak into this one.
        RunReal(3);
        const glm::vec2 from = OnScreen({0, 0, 0});
        if (c.mouse)
            MouseDrag(from, from + c.move);
        else
            Swipe(from, from + c.move);
        // Here the focus stops in the corner of the limits, (10, 5), so the ground can no longer
        // keep up with the finger and the check below would not hold.
        if (c.pastTheLimits) {
            ExpectNear(control->GetFocus(), {10, 0, 5});
            continue;
        }
        // The origin was under the pointer at the press, so it has to be under the point of
        // release.
        ExpectNear(Under(from + c.move), {0, 0, 0});
        EXPECT_GT(control->GetFocus().x, 0) << "the view slid the other way from the hand";
        EXPECT_GT(control->GetFocus().z, 0);
    }
}

TEST_F(CameraControlTest, APressThatBarelyMovesStaysATapAndKeepsTheSelection) {
    GameObject& towerObject = GameObject::Create("Tower");
    // The layer and the collider let a press on the screen find the tower.
    towerObject.layer = Citadel::GetLayerTower();
    towerObject.AddComponent<SphereCollider>().radius = 1.0f;
    towerObject.AddComponent<UnitTower>();
    scene.Add<UIMainControl>("UIMainControl");
    const glm::vec2 tower = OnScreen({0, 0, 0});

    // An offset of (4, 3) is 5 pixels long, short enough to count as a tap: the focus stays put
    // and the tower becomes selected. The mouse drag below covers the same 5 pixels.
    Swipe(tower, tower + glm::vec2(4, 3));
    ExpectNear(control->GetFocus(), {0, 0, 0}, 1e-5f);
    EXPECT_NE(UIMainControl::GetSelectedTower(), nullptr);
    MouseDrag(tower, tower + glm::vec2(-4, 3));
    ExpectNear(control->GetFocus(), {0, 0, 0}, 1e-5f);

    Swipe(tower, tower + glm::vec2(0, 80));
    EXPECT_NE(control->GetFocus().z, 0);
    EXPECT_EQ(UIMainControl::GetSelectedTower(), nullptr) << "the pan let go of the tower";
}

TEST_F(CameraControlTest, PinchingZoomsAboutTheFingersWithinTheLimits) {
    struct Case {
        const char* name;
        float spreadFrom, spreadTo;  // pixels between the fingers
        float distance;              // expected
    };
    // The distance changes by the ratio of the old spread to the new. 100 to 200 halves it. 300 to
    // 50 asks for six times the distance, which is at least 60 from anywhere within the limits and
    // so stops at 40; 50 to 400 asks for an eighth, at most 5, and stops at 10.
    const Case cases[] = {
        {"spread to twice as far apart: half as far away", 100, 200, 28.284f / 2},
        {"pinched together: stops at the far limit", 300, 50, 40},
        {"spread wide: stops at the near limit", 50, 400, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control->zoomMin = 10;
        CameraControl::SetPosition({0, 0, 0});
        RunReal(3);
        const glm::vec2 middle = OnScreen({0, 0, 0});
        ExpectNear(Under(middle), {0, 0, 0});
        Input::BeginTouch(3, middle - glm::vec2(c.spreadFrom / 2, 0));
        Input::BeginTouch(4, middle + glm::vec2(c.spreadFrom / 2, 0));
        Frame();
        Frame();
        Input::MoveTouch(3, middle - glm::vec2(c.spreadTo / 2, 0));
        Input::MoveTouch(4, middle + glm::vec2(c.spreadTo / 2, 0));
        Frame();
        Input::EndTouch(3);
        Input::EndTouch(4);
        Frame();
        EXPECT_NEAR(control->GetDistance(), c.distance, 1e-2f);
        // The fingers move apart evenly, so their midpoint is fixed and the ground there must not
        // slide, even when a limit cuts the zoom short.
        ExpectNear(Under(middle), {0, 0, 0});
        Frame();
        // Zoomed in, the camera got closer; the limits also act on the next pinch.
        control->zoomMin = c.distance > 10 ? 10 : c.distance;
    }
}

TEST_F(CameraControlTest, TheWheelZoomsTowardsTheCursor) {
    const glm::vec2 cursor = OnScreen({4, 0, 2});
    Input::SetMousePosition(cursor);
    Input::ScrollMouse({0, 2});
    Frame();
    // Each wheel step towards the map multiplies the distance by 0.9, so two steps give 28.284 *
    // 0.81, about 22.9. The two steps back below undo this exactly.
    EXPECT_NEAR(control->GetDistance(), 28.284f * 0.9f * 0.9f, 1e-2f);
    ExpectNear(Under(cursor), {4, 0, 2});
    Input::ScrollMouse({0, -2});
    Frame();
    EXPECT_NEAR(control->GetDistance(), 28.284f, 1e-2f);
}

TEST_F(CameraControlTest, PointersOnTheInterfaceOrDraggingATowerLeaveTheMapAlone) {
    AddInterface();
    const glm::vec2 onButton{400, 300};
    // The finger leaves the button on its way down to y = 50, yet the map must stay still: what
    // counts is where the press began.
    Swipe(onButton, onButton + glm::vec2(0, -250));
    MouseDrag(onButton, onButton + glm::vec2(0, -250));
    Input::SetMousePosition(onButton);
    Input::ScrollMouse({0, 3});
    Frame();
    ExpectNear(control->GetFocus(), {0, 0, 0}, 1e-5f);
    EXPECT_NEAR(control->GetDistance(), 28.284f, 1e-2f);

    const glm::vec2 offButton{100, 100};
    GameObject& dragged = GameObject::Create("Dragged tower");
    dragged.SetActive(false);
    // Setting the static pointer is enough to make a tower drag appear to be in progress. The
    // swipe starts away from the button, so only this can hold the map back.
    UnitTower::draggedTower = &dragged.AddComponent<UnitTower>();
    Swipe(offButton, offButton + glm::vec2(200, 200));
    ExpectNear(control->GetFocus(), {0, 0, 0}, 1e-5f);
    // The drag is ended first, which leaves enableTouchPan as the only thing stopping the next
    // swipe.
    UnitTower::ExitDragNDrop();
    control->enableTouchPan = false;  // an ability is being aimed
    Swipe(offButton, offButton + glm::vec2(200, 200));
    ExpectNear(control->GetFocus(), {0, 0, 0}, 1e-5f);
    control->enableTouchPan = true;
    // The same swipe as in the two refused attempts, which shows that the flags stopped them and
    // not the path.
    Swipe(offButton, offButton + glm::vec2(200, 200));
    EXPECT_NE(control->GetFocus().x, 0) << "the map moves again";
}

TEST_F(CameraControlTest, SetPositionGlidesThereInRealTimeButNotInFirstPerson) {
    // With the game clock stopped, a glide that used scaled time would not move at all.
    Time::SetTimeScale(0);
    CameraControl::SetPosition({4, 7, 30});
    Frame();
    EXPECT_GT(control->GetFocus().x, 0);
    EXPECT_LT(control->GetFocus().x, 4) << "on its way, not there at once";
    RunReal(3);
    // The height of 7 is dropped because the focus lies on the ground, and z = 30 is cut to
    // maxPosZ = 5.
    ExpectNear(control->GetFocus(), {4, 0, 5});  // z kept within the limits
    // The camera sits behind the focus along its own view direction, and the glide leaves the
    // distance as it was.
    ExpectNear(camera->GetTransform().GetPosition(), glm::vec3(4, 0, 5) - camera->GetTransform().Forward() * 28.284f);

    Citadel::OnFPSMode(true);
    CameraControl::SetPosition({-4, 0, 0});
    RunReal(3);
    // The request for x = -4 is ignored in first person, so the focus is still where the earlier
    // glide ended.
    ExpectNear(control->GetFocus(), {4, 0, 5});
    Citadel::OnFPSMode(false);
}

TEST_F(CameraControlTest, BlurFadesTakeAQuarterSecondOfRealTime) {
    Time::SetTimeScale(0);
    GameObject& interfaceCamera = GameObject::Create("UI Camera");
    BlurEffect& blur = interfaceCamera.AddComponent<BlurEffect>();
    blur.SetEnabled(false);
    CameraControl::FadeBlur(&blur, 0, 2);
    EXPECT_TRUE(blur.IsEnabled());
    RunReal(0.2f);
    // Checked at about 0.2 seconds and again at about 0.3, either side of the quarter second:
    // first still growing, then exactly at the target.
    EXPECT_GT(blur.blurSize, 1.0f);
    EXPECT_LT(blur.blurSize, 2.0f);
    RunReal(0.1f);
    EXPECT_FLOAT_EQ(blur.blurSize, 2);
    EXPECT_TRUE(blur.IsEnabled()) << "stays on at a size above 0";

    CameraControl::FadeBlur(&blur, 2, 0);
    RunReal(0.1f);
    // Starting from the current size avoids a jump. The new fade gets its own quarter second: had
    // the old one kept running, it would have ended 0.15 seconds from here and switched the blur
    // off before the check at 0.2.
    CameraControl::FadeBlur(&blur, blur.blurSize, 0);  // a second fade replaces the first
    RunReal(0.2f);
    EXPECT_TRUE(blur.IsEnabled());
    RunReal(0.1f);
    EXPECT_FLOAT_EQ(blur.blurSize, 0);
    EXPECT_FALSE(blur.IsEnabled());
    // A null effect has to be accepted without a crash.
    CameraControl::FadeBlur(nullptr, 0, 2);
}

TEST(CameraControlBlur, TheCamerasOwnBlurStartsOffAndTurnsOnAndOff) {
    BattleTestScene scene;
    GameObject& eye = GameObject::Create("Main Camera");
    eye.GetTransform().SetPositionAndRotation({0, 20, -20}, EulerDegrees(45, 0, 0));
    eye.AddComponent<Camera>();
    CameraControl& control = eye.AddComponent<CameraControl>();
    BlurEffect& own = eye.AddComponent<BlurEffect>();
    scene.engine.Frame(kFrame);
    EXPECT_FALSE(own.IsEnabled());
    CameraControl::TurnBlurOn();
    // 0.3 seconds outlasts the quarter-second fade.
    scene.RunSeconds(0.3);
    EXPECT_TRUE(own.IsEnabled());
    EXPECT_FLOAT_EQ(own.blurSize, control.blurSizeOn);
    CameraControl::TurnBlurOff();
    scene.RunSeconds(0.3);
    EXPECT_FALSE(own.IsEnabled());
}

TEST(CameraControlSetup, ImpossibleSettingsAreReportedAndTheGameGoesOn) {
    struct Case {
        const char* name;
        glm::vec3 rotation;
        float minPosX, maxPosX;
        const char* log;
    };
    const Case cases[] = {
        {"limits the wrong way round", {45, 0, 0}, 5, -5, "minPosX 5 is above maxPosX -5; swapped"},
        {"looking at the sky", {-30, 0, 0}, -5, 5, "needs a camera looking down at the ground"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleTestScene scene;
        // Has to exist before the first frame, in which the settings are checked and reported.
        LogCapture log;
        GameObject& eye = GameObject::Create("Main Camera");
        eye.GetTransform().SetPositionAndRotation({8, 20, -20}, EulerDegrees(c.rotation));
        eye.AddComponent<Camera>();
        CameraControl& control = eye.AddComponent<CameraControl>();
        control.minPosX = c.minPosX;
        control.maxPosX = c.maxPosX;
        scene.engine.Frame(kFrame);
        EXPECT_EQ(log.Count(c.log), 1u);
        // In the first case the camera aims at x = 8, so the focus is within 5 only if the swapped
        // limits, -5 to 5, are applied.
        EXPECT_LE(control.GetFocus().x, 5);
        // Moving the camera after the report shows that the control still runs with such settings.
        CameraControl::SetPosition({0, 0, 0});
        scene.RunSeconds(0.5);
    }
}

}  // namespace
}  // namespace citadel
