/*
 * Checks how a ParticleSystem emits, moves, ages and drops its particles, by running engine frames
 * of a fixed length and counting what is left. Each test configures a system through MakeSystem,
 * starts it by hand with Emit or as a stream with Play, then advances it with RunFrames. The
 * random generator is seeded before every test, so directions repeat from run to run.
 */
#include "platform/engine/ParticleSystem.h"

#include <gtest/gtest.h>

#include <functional>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace citadel {
namespace {

constexpr float kFrame = 0.125f;  // exact in binary, so emission counts come out whole

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().CreateScene("Test");
        Random::InitState(7);
    }

    // A system authored by `author` before its object wakes; it does not play unless told.
    ParticleSystem& MakeSystem(const std::function<void(ParticleSystem&)>& author = {}) {
        GameObject& object = GameObject::Create("Effect");
        // The object stays inactive until the author has set the fields. Otherwise the system
        // would wake inside AddComponent with default values, and a playOnAwake set later would be
        // missed.
        object.SetActive(false);
        object.GetTransform().SetPosition({1, 2, 3});
        ParticleSystem& system = object.AddComponent<ParticleSystem>();
        system.playOnAwake = false;
        if (author) author(system);
        object.SetActive(true);
        return system;
    }

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
    }

    Engine engine;
};

TEST_F(ParticleSystemTest, EmitIsCappedByMaxParticlesAndIgnoresNegativeCounts) {
    ParticleSystem& system = MakeSystem([](ParticleSystem& s) { s.maxParticles = 5; });
    system.Emit(3);
    EXPECT_EQ(system.ParticleCount(), 3u);
    system.Emit(-2);
    EXPECT_EQ(system.ParticleCount(), 3u);
    // Two places are left of five, so two of the ten requested particles appear and the rest are
    // dropped.
    system.Emit(10);
    EXPECT_EQ(system.ParticleCount(), 5u);
    EXPECT_FALSE(system.IsPlaying());  // emitting by hand does not start the stream
}

TEST_F(ParticleSystemTest, ParticlesStartAtTheEmitterAtSpeedAndDieAtTheirLifetime) {
    ParticleSystem& system = MakeSystem([](ParticleSystem& s) {
        s.lifetime = 0.5f;
        s.speed = 4;
    });
    system.Emit(20);
    for (const ParticleSystem::Particle& particle : system.Particles()) {
        EXPECT_EQ(particle.position, glm::vec3(1, 2, 3));
        EXPECT_NEAR(glm::length(particle.velocity), 4, 1e-4);
    }
    // Three frames make 0.375 seconds, short of the 0.5 second lifetime; at speed 4 each particle
    // has gone 1.5 units.
    RunFrames(3);
    EXPECT_EQ(system.ParticleCount(), 20u);
    for (const ParticleSystem::Particle& particle : system.Particles()) {
        EXPECT_NEAR(glm::distance(particle.position, glm::vec3(1, 2, 3)), 1.5f, 1e-4);
    }
    // The fourth frame brings the age to exactly 0.5, and a particle that reaches its lifetime is
    // removed in that frame.
    RunFrames(1);
    EXPECT_EQ(system.ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
    ParticleSystem& system = MakeSystem([](ParticleSystem& s) {
        // Without a starting speed, gravity alone can account for the motion checked below.
        s.speed = 0;
        s.gravityModifier = 1;
    });
    system.Emit(1);
    RunFrames(2);
    EXPECT_LT(system.Particles().front().position.y, 2);
    EXPECT_LT(system.Particles().front().velocity.y, 0);
}

TEST_F(ParticleSystemTest, PlayEmitsAtTheRateForItsDurationUnlessLooping) {
    struct Case {
        const char* name;
        bool looping;
        size_t afterTwoSeconds;
        bool playing;
    };
    // Sixteen frames of 0.125 seconds make two seconds. At 8 per second, the one-shot emits for
    // one second and has 8, while the looping system has 16; the lifetime of 10 keeps any from
    // dying first.
    const Case cases[] = {{"one-shot stops after its second", false, 8, false}, {"looping goes on", true, 16, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& system = MakeSystem([&](ParticleSystem& s) {
            s.emissionRate = 8;
            s.duration = 1;
            s.lifetime = 10;
            s.looping = c.looping;
        });
        system.Play();
        RunFrames(16);
        EXPECT_EQ(system.ParticleCount(), c.afterTwoSeconds);
        EXPECT_EQ(system.IsPlaying(), c.playing);
    }
}

TEST_F(ParticleSystemTest, StopEndsEmissionButClearRemovesTheParticles) {
    ParticleSystem& system = MakeSystem([](ParticleSystem& s) {
        s.emissionRate = 8;
        s.looping = true;
        s.lifetime = 10;
    });
    system.Play();
    RunFrames(4);
    system.Stop();
    RunFrames(4);
    // One particle comes per frame, so four exist when Stop is called. They live on through the
    // next four frames, and none are added.
    EXPECT_EQ(system.ParticleCount(), 4u);
    system.Clear();
    EXPECT_EQ(system.ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, PooledEffectComesBackEmptyAndPlayingAgain) {
    ParticleSystem& system = MakeSystem([](ParticleSystem& s) {
        // Overrides the false that MakeSystem sets before calling the author, so activating the
        // object starts the stream.
        s.playOnAwake = true;
        s.emissionRate = 8;
        s.lifetime = 10;
    });
    EXPECT_TRUE(system.IsPlaying());
    RunFrames(4);
    system.GetGameObject().SetActive(false);
    // Switching the object off both empties and stops the system, which lets a reused effect begin
    // without old particles.
    EXPECT_EQ(system.ParticleCount(), 0u);
    EXPECT_FALSE(system.IsPlaying());
    system.GetGameObject().SetActive(true);
    EXPECT_TRUE(system.IsPlaying());
}

TEST_F(ParticleSystemTest, SameSeedReplaysTheSameDirections) {
    ParticleSystem& system = MakeSystem();
    system.Emit(3);
    // Returns the generator to the seed used in SetUp. The velocities match exactly because both
    // systems then draw the same numbers in the same order; any extra draw before the second Emit
    // would shift them.
    Random::InitState(7);
    ParticleSystem& replay = MakeSystem();
    replay.Emit(3);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(system.Particles()[i].velocity, replay.Particles()[i].velocity);
}

}  // namespace
}  // namespace citadel
