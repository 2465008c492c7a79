// The small components that move, blink, pump and fade models and effects.
#include <cmath>
#include <numbers>
#include <utility>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "battle/core/BattleTestScene.h"
#include "battle/core/ObjectPoolManager.h"
#include "effects/AbilityIndicator.h"
#include "effects/Blink_MGMuzzle.h"
#include "effects/LaserFade.h"
#include "effects/RandomRotate.h"
#include "effects/RotateYaxis.h"
#include "effects/RscTowerPump.h"
#include "effects/SelfDeactivator.h"
#include "effects/ShadowCreep.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Random.h"

namespace citadel {
namespace {

using test::BattleTestScene;
using test::kFrame;

// The first 0.6 s must not count after the second enable. By the first check 1.2 s have passed
// since the spawn but only 0.6 s since the re-enable, so the effect is still active; another 0.5 s
// makes 1.1 s and it is parked.
TEST(SelfDeactivatorTest, APooledEffectGoesBackAfterItsDurationCountedFromEachEnable) {
    BattleTestScene scene;
    ObjectPoolManager::Init();
    GameObject& original = GameObject::Create("Spark");
    original.AddComponent<SelfDeactivator>();
    original.SetActive(false);
    GameObject* spark = ObjectPoolManager::Spawn(&original, glm::vec3(0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(spark, nullptr);
    scene.RunSeconds(0.6);
    spark->SetActive(false);
    spark->SetActive(true);
    scene.RunSeconds(0.6);
    EXPECT_TRUE(spark->IsActive()) << "the wait started over at the second enable";
    scene.RunSeconds(0.5);
    EXPECT_FALSE(spark->IsActive()) << "parked in its pool";

    GameObject& lone = GameObject::Create("Lone");
    lone.AddComponent<SelfDeactivator>().useObjectPool = false;
    // The handle turns false once its object is destroyed. The plain reference lone must not be
    // used after that, so the check goes through the handle.
    const Ref<GameObject> handle(lone);
    scene.RunSeconds(1.1);
    EXPECT_FALSE(handle) << "not pooled: destroyed";
}

// The bounds follow a fade of 0.25 s. One frame plus 0.15 s is past the half, so alpha has dropped
// below 0.5 but not to zero; the next 0.15 s brings the total above 0.3 s, and alpha must then be
// exactly 0, not slightly negative.
TEST(LaserFadeTest, ABeamFadesOutInAQuarterSecondFromItsAuthoredColourOnEveryUse) {
    BattleTestScene scene;
    GameObject& beam = GameObject::Create("Beam");
    LineRenderer& line = beam.AddComponent<LineRenderer>();
    line.color = {0.8f, 0.5f, 1.0f, 0.9f};
    beam.AddComponent<LaserFade>();
    scene.engine.Frame(kFrame);
    EXPECT_GT(line.color.a, 0.7f);
    EXPECT_LE(line.color.a, 0.9f);
    scene.RunSeconds(0.15);
    EXPECT_GT(line.color.a, 0.0f);
    EXPECT_LT(line.color.a, 0.5f);
    scene.RunSeconds(0.15);
    EXPECT_EQ(line.color.a, 0.0f);
    EXPECT_EQ(line.color.r, 0.8f) << "only the alpha fades";
    // The beam is reused at alpha 0. If the component took its starting colour from the line at
    // every enable, it would pick up that 0 and the beam would stay invisible.
    beam.SetActive(false);
    beam.SetActive(true);
    scene.engine.Frame(kFrame);
    EXPECT_GT(line.color.a, 0.7f) << "a reused beam starts bright again";
}

// Half a second at a rate of (-6, 0.5) gives an offset of (-3, 0.25). The x tolerance of 0.11 is
// about 0.018 s of scrolling, which allows for the run ending on a whole frame.
TEST(LaserFadeTest, TheBeamsTextureScrollsByItsRateOfGameTimeAcrossItsUses) {
    BattleTestScene scene;
    GameObject& beam = GameObject::Create("Beam");
    LineRenderer& line = beam.AddComponent<LineRenderer>();
    LaserFade& fade = beam.AddComponent<LaserFade>();
    fade.uvAnimationRate = {-6, 0.5f};
    scene.RunSeconds(0.5);
    EXPECT_NEAR(line.textureOffset.x, -3.0f, 0.11f);
    EXPECT_NEAR(line.textureOffset.y, 0.25f, 0.01f);
    EXPECT_EQ(line.textureOffset, fade.uvOffset);
    beam.SetActive(false);
    beam.SetActive(true);
    // The second half second adds another -3 to the -3 already reached. The tolerance is nearly
    // doubled because both runs can be off by part of a frame.
    scene.RunSeconds(0.5);
    EXPECT_NEAR(line.textureOffset.x, -6.0f, 0.21f) << "the offset runs on";
}

TEST(RandomRotateTest, TheObjectTurnsOnlyAboutItsAxisAndWithinTheRange) {
    BattleTestScene scene;
    // A fixed seed makes the waits, angles and speeds the same on every run.
    Random::InitState(5);
    GameObject& flag = GameObject::Create("Flag");
    RandomRotate& rotate = flag.AddComponent<RandomRotate>();
    rotate.rotateAxis = _Axis::Y;
    rotate.min = 10;
    rotate.max = 40;
    scene.RunSeconds(0.9);
    EXPECT_FLOAT_EQ(glm::angle(flag.GetTransform().GetLocalRotation()), 0.0f) << "the first wait is a second at least";
    for (int turn = 0; turn < 6; ++turn) {
        // Each reading is measured from the unrotated pose, so turns that piled up in one
        // direction would leave the range of 10 to 40 degrees. The limits have a tenth of a degree
        // of slack for rounding.
        scene.RunSeconds(5);
        const glm::quat rotation = flag.GetTransform().GetLocalRotation();
        const glm::vec3 axis = glm::axis(rotation);
        // A turn the other way can read as a positive angle about the negative axis, so only the
        // size of the y component counts.
        EXPECT_NEAR(std::abs(axis.y), 1.0f, 1e-3f);
        const float degrees = glm::degrees(glm::angle(rotation));
        EXPECT_GE(degrees, 9.9f);
        EXPECT_LE(degrees, 40.1f);
        EXPECT_GE(rotate.rotateSpeed, 3);
        EXPECT_LE(rotate.rotateSpeed, 5);
    }
}

// A flag's sway and a muzzle's flicker draw from the looks' sequence: the game's own sequence, which decides every
// seeded battle, reads the same whether they ran or not, and the looks replay from the same seed.
TEST(RandomRotateTest, SwayAndFlickerLeaveTheGamesSequenceAsItWas) {
    // Plays the same seeded scene with or without the effects and returns two probes. The next
    // value of the game's sequence shifts if anything drew from it during the 12 seconds, and the
    // flag's rotation shows whether the sway ran at all.
    const auto play = [](bool withEffects) {
        BattleTestScene scene;
        Random::InitState(11);
        GameObject& flag = GameObject::Create("Flag");
        if (withEffects) {
            flag.AddComponent<RandomRotate>();
            flag.AddComponent<MeshRenderer>();
            flag.AddComponent<Blink_MGMuzzle>();
        }
        scene.RunSeconds(12);
        return std::pair{Random::Value(), flag.GetTransform().GetLocalRotation()};
    };
    const auto [plain, still] = play(false);
    const auto [effects, swayed] = play(true);
    EXPECT_EQ(plain, effects);
    EXPECT_GT(glm::angle(swayed), 0.01f) << "the flag never turned";
    // Comparing rotations exactly is right here: seeding the game's sequence must also restart the
    // looks' sequence, or the second run would sway differently.
    EXPECT_EQ(play(true).second, swayed) << "the same seed sways the same";
}

TEST(Blink_MGMuzzleTest, TheFlashBlinksEveryTwentiethOfASecondAroundHalfAUnitAhead) {
    BattleTestScene scene;
    GameObject& muzzle = GameObject::Create("Muzzle");
    MeshRenderer& flash = muzzle.AddComponent<MeshRenderer>();
    // The renderer starts switched off, so the check after adding the component proves that
    // enabling it lit the flash.
    flash.SetEnabled(false);
    muzzle.AddComponent<Blink_MGMuzzle>().posOffset = 0.1f;
    EXPECT_TRUE(flash.IsEnabled()) << "switched on when enabled";
    int toggles = 0;
    bool last = flash.IsEnabled();
    for (int frame = 0; frame < 60; ++frame) {
        scene.engine.Frame(kFrame);
        // Counts changes seen between frames. A second holds 20 intervals of 0.05 s; the range of
        // 18 to 20 leaves room for waits that end only on a frame.
        toggles += flash.IsEnabled() != last ? 1 : 0;
        last = flash.IsEnabled();
        const glm::vec3 at = muzzle.GetTransform().GetLocalPosition();
        // At the origin the flash has not been placed yet. Once placed, an offset of 0.1 keeps x
        // within 0.1 of the centre and z between 0.4 and 0.6.
        if (at == glm::vec3(0)) continue;
        EXPECT_LE(std::abs(at.x), 0.1f);
        EXPECT_NEAR(at.z, 0.5f, 0.1f);
    }
    EXPECT_GE(toggles, 18);
    EXPECT_LE(toggles, 20);
}

TEST(AbilityIndicatorTest, ItsParticlesStartAFrameLaterSizedToTheMarkerAndStopWithIt) {
    BattleTestScene scene;
    GameObject& marker = GameObject::Create("Marker");
    marker.GetTransform().SetLocalScale(glm::vec3(2));
    GameObject& sparksObj = GameObject::Create("Sparks", &marker.GetTransform());
    ParticleSystem& sparks = sparksObj.AddComponent<ParticleSystem>();
    // With play on awake off, only the indicator can start these particles.
    sparks.playOnAwake = false;
    // The marker is inactive while the list is filled, so the enable that follows already finds
    // the particles in it.
    marker.SetActive(false);
    marker.AddComponent<AbilityIndicator>().particleList = {sparks};
    marker.SetActive(true);
    EXPECT_FALSE(sparks.IsPlaying());
    scene.engine.Frame(kFrame);
    scene.engine.Frame(kFrame);
    EXPECT_TRUE(sparks.IsPlaying());
    // The marker's scale of 2 gives 1.75 * 0.02 * 2 = 0.07.
    EXPECT_FLOAT_EQ(sparks.size, 1.75f * 0.02f * 2) << "1.75 times the marker's scale, in this world's units";
    marker.SetActive(false);
    EXPECT_FALSE(sparks.IsPlaying());
}

// The halo starts tilted by 30 degrees with a heading of 0. Turning it about the vertical must
// leave the height of its up vector at cos 30, about 0.866, while the heading moves on.
TEST(RotateYaxisTest, ASpeedOfFiveTurns175DegreesASecondAboutTheVerticalAxis) {
    BattleTestScene scene;
    GameObject& halo = GameObject::Create("Halo");
    halo.GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)));
    halo.AddComponent<RotateYaxis>();
    scene.RunSeconds(1.0);
    const glm::vec3 up = halo.GetTransform().Up();
    EXPECT_NEAR(up.y, std::cos(glm::radians(30.0f)), 1e-3f) << "the tilt stays";
    const glm::vec3 forward = halo.GetTransform().Forward();
    const float heading = glm::degrees(std::atan2(forward.x, forward.z));
    // Only the size of the heading is compared, not the direction of the turn. One second stops
    // short of 180 degrees, where atan2 changes sign, and the tolerance of 3.5 degrees is 0.02 s
    // of turning.
    EXPECT_NEAR(std::abs(heading), 175.0f, 3.5f);
}

// With the default settings the height is 2 - |sin(5t)|, so a dip of up to 1 repeats every pi / 5,
// about 0.63 s. At t = 0.1 the sine of 0.5 is 0.479 and the pump stands at 1.521.
TEST(RscTowerPumpTest, ThePumpDipsUpToItsMagnitudeAndReturnsEveryPiOverItsSpeed) {
    BattleTestScene scene;
    GameObject& pump = GameObject::Create("Pump");
    pump.GetTransform().SetLocalPosition({1, 2, 3});
    pump.AddComponent<RscTowerPump>();
    // Starts at the rest height and keeps the minimum, so the last check fails if the pump never
    // gets near the full dip.
    float lowest = 2;
    for (int frame = 0; frame < 120; ++frame) {
        scene.engine.Frame(kFrame);
        const glm::vec3 at = pump.GetTransform().GetLocalPosition();
        EXPECT_EQ(at.x, 1.0f);
        EXPECT_GE(at.y, 1.0f - 1e-4f);
        EXPECT_LE(at.y, 2.0f);
        lowest = std::min(lowest, at.y);
        // The phase within one dip serves only as the message when the comparison below fails.
        const double phase = std::fmod(Time::GameTime() * 5, std::numbers::pi);
        EXPECT_NEAR(at.y, 2.0f - std::abs(std::sin(Time::GameTime() * 5)), 1e-3) << phase;
    }
    EXPECT_LT(lowest, 1.01f);
}

// Only y is changed: a creep at (4, 2, 7) with a flight height of 1.5 puts the shadow at (4, 0.5,
// 7).
TEST(ShadowCreepTest, TheShadowFollowsItsCreepMovedDownByTheFlightHeight) {
    BattleTestScene scene;
    GameObject& creep = GameObject::Create("Creep");
    GameObject& shadow = GameObject::Create("Shadow");
    ShadowCreep& follow = shadow.AddComponent<ShadowCreep>();
    follow.FatherShadow = creep;
    follow.FlyHight = 1.5f;
    creep.GetTransform().SetPosition({4, 2, 7});
    scene.engine.Frame(kFrame);
    EXPECT_EQ(shadow.GetTransform().GetPosition(), glm::vec3(4, 0.5f, 7));
    // The reference creep is dead from here on. Two frames follow so that the shadow updates at
    // least once with its target gone; it must then keep its last place and not jump to the
    // origin.
    scene.engine.Destroy(creep);
    scene.engine.Frame(kFrame);
    scene.engine.Frame(kFrame);
    EXPECT_EQ(shadow.GetTransform().GetPosition(), glm::vec3(4, 0.5f, 7)) << "stays where it was";
}

}  // namespace
}  // namespace citadel
