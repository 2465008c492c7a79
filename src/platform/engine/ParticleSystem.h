#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"

namespace citadel {

// Render data for a burst or stream of particles. The engine simulates them in `Update` (so tests can count
// them); the front end only draws `Particles()`. Particles live in world space: moving the emitter leaves the
// ones already out behind. Every direction is drawn from the game's `Random`, so a seeded run replays.
class ParticleSystem : public Component {
    CITADEL_COMPONENT(ParticleSystem)
public:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0;  // seconds; the particle dies when it reaches `lifetime`
    };

    int32_t maxParticles = 100;  // emissions past this many live particles are dropped
    float lifetime = 1;          // seconds
    float speed = 2;             // units per second, in a random direction
    float emissionRate = 10;     // particles per second while playing
    bool looping = false;
    float duration = 1;         // seconds of emission when not looping
    float gravityModifier = 0;  // multiple of the standard gravity pulling particles down
    bool playOnAwake = true;    // plays each time the object is enabled (also when reused from a pool)
    glm::vec4 color{1.0f};
    float size = 0.1f;

    void Fields(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Starts emitting from the beginning of `duration`; particles already out live on.
    void Play();
    // Ends the emission; particles already out live on.
    void Stop();
    // Removes every particle at once, playing or not.
    void Clear();
    // Emits `count` particles now, playing or not, up to `maxParticles`.
    void Emit(int count);

    bool IsPlaying() const { return playing; }
    size_t ParticleCount() const { return particles.size(); }
    const std::vector<Particle>& Particles() const { return particles; }

private:
    void Simulate(float deltaTime);
    void EmitOverTime(float deltaTime);

    std::vector<Particle> particles;
    bool playing = false;
    float playTime = 0;         // seconds since `Play`
    float pendingEmission = 0;  // fraction of a particle carried to the next frame
};

}  // namespace citadel
