#pragma once
// Particle emitter as engine data: play state plus a small simulation both forms share.
// A finished system sleeps out of the frame's walk until Play or Emit.
#include <glm/glm.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/Random.h"

namespace engine {

class ParticleSystem : public Component {
public:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
        float size;
    };
    float duration = 1.f;
    bool loop = false;
    bool playOnAwake = false;
    float rateOverTime = 20.f;  // particles per second while playing
    int burst = 0;              // emitted at Play
    float startLifetime = 0.8f;
    float startSpeed = 2.f;
    float startSize = 0.3f;
    float gravity = 0.f;
    glm::vec4 color{1.f};
    /// World velocity every new particle starts with on top of its own: what the emitter's
    /// source was moving at, so a cloud can travel with it.
    glm::vec3 inheritedVelocity{0.f};
    int maxParticles = 200;

    void Play();
    void Stop() { playing_ = false; }
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    void Seed(std::uint64_t s) { rng_.Seed(s); }

    void Awake() override;
    void Update() override;

private:
    bool playing_ = false;
    float elapsed_ = 0;
    float emitCarry_ = 0;
    std::vector<Particle> particles_;
    Random rng_{7};
};

}  // namespace engine
