#include "platform/engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(ParticleSystem);

namespace {

constexpr glm::vec3 kGravity{0.0f, -9.81f, 0.0f};

// Uniform on the unit sphere: a uniform height and a uniform angle around the vertical axis. Particles are looks
// alone, so they draw from the looks' sequence: an effect given more or fewer sparks changes no seeded battle.
glm::vec3 RandomDirection() {
    Random::Stream& looks = Random::Looks();
    float y = looks.Range(-1.0f, 1.0f);
    float angle = looks.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    float radius = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

}  // namespace

void ParticleSystem::Fields(FieldVisitor& visitor) {
    visitor.Field("maxParticles", maxParticles, FieldRange::AtLeast(0));
    visitor.Field("lifetime", lifetime, FieldRange::AtLeast(0));
    visitor.Field("speed", speed);
    visitor.Field("emissionRate", emissionRate, FieldRange::AtLeast(0));
    visitor.Field("looping", looping);
    visitor.Field("duration", duration, FieldRange::AtLeast(0));
    visitor.Field("gravityModifier", gravityModifier);
    visitor.Field("playOnAwake", playOnAwake);
    visitor.Field("color", color);
    visitor.Field("size", size, FieldRange::AtLeast(0));
}

// Room for every particle it may hold, taken when it first comes into play (for a pooled effect, when its pool is
// filled), so that no burst of a battle grows the list.
void ParticleSystem::OnEnable() {
    particles.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
    if (playOnAwake) Play();
}

// A pooled effect must come back empty, not with the particles of its last use frozen in place.
void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

void ParticleSystem::Update() {
    float deltaTime = Time::DeltaTime();
    Simulate(deltaTime);
    EmitOverTime(deltaTime);
}

void ParticleSystem::Play() {
    playing = true;
    playTime = 0;
    pendingEmission = 0;
}

void ParticleSystem::Stop() { playing = false; }

void ParticleSystem::Clear() { particles.clear(); }

void ParticleSystem::Emit(int count) {
    int room = std::max(maxParticles - static_cast<int>(particles.size()), 0);
    int emitted = std::clamp(count, 0, room);
    glm::vec3 origin = GetTransform().GetPosition();
    for (int i = 0; i < emitted; ++i) particles.push_back({origin, RandomDirection() * speed, 0.0f});
}

void ParticleSystem::Simulate(float deltaTime) {
    for (Particle& particle : particles) {
        particle.age += deltaTime;
        particle.velocity += kGravity * gravityModifier * deltaTime;
        particle.position += particle.velocity * deltaTime;
    }
    std::erase_if(particles, [this](const Particle& particle) { return particle.age >= lifetime; });
}

void ParticleSystem::EmitOverTime(float deltaTime) {
    if (!playing) return;
    playTime += deltaTime;
    if (!looping && playTime > duration) {
        deltaTime -= playTime - duration;  // emit only for the part of the frame inside the duration
        playing = false;
    }
    pendingEmission += emissionRate * std::max(deltaTime, 0.0f);
    int count = static_cast<int>(pendingEmission);
    pendingEmission -= static_cast<float>(count);
    Emit(count);
}

}  // namespace citadel
