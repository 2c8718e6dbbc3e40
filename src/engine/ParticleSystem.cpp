#include "engine/ParticleSystem.h"

#include <algorithm>

#include "engine/Scene.h"

namespace engine {

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    Wake();
    playing_ = true;
    elapsed_ = 0;
    emitCarry_ = 0;
    if (burst > 0) Emit(burst);
}

void ParticleSystem::Emit(int count) {
    Wake();
    const glm::vec3 origin = transform().position();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // One draw per statement: the order of a call's arguments differs between compilers.
        const float dx = rng_.Range(-1.f, 1.f);
        const float dy = rng_.Range(0.2f, 1.f);
        const float dz = rng_.Range(-1.f, 1.f);
        const glm::vec3 dir = glm::normalize(glm::vec3(dx, dy, dz));
        particles_.push_back(Particle{origin, dir * startSpeed * rng_.Range(0.6f, 1.f) + inheritedVelocity, 0.f,
                                      startLifetime * rng_.Range(0.7f, 1.f), startSize * rng_.Range(0.7f, 1.2f)});
    }
}

void ParticleSystem::Update() {
    const float dt = scene().time().deltaTime;
    if (playing_) {
        elapsed_ += dt;
        emitCarry_ += rateOverTime * dt;
        const int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        if (n > 0) Emit(n);
        if (!loop && elapsed_ >= duration) playing_ = false;
    }
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        particles_.end());
    // Finished: nothing to do until the next Play or Emit.
    if (!isAlive()) Sleep();
}

}  // namespace engine
