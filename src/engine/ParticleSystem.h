#pragma once
// Particle emitter as engine data: play state plus a small simulation both forms share.
// A finished system sleeps out of the frame's walk until Play or Emit.
#include <cstddef>
#include <cstdint>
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

    /// The live particles in emission order, each read as a Particle. The system keeps every
    /// quantity in an array of its own, so that a read runs over tight lanes, and leaves the
    /// dead in their slots until their whole cohort leads the others or dead cohorts outnumber
    /// the living ones; the walk skips them. A frame steps only one age per cohort (they decide
    /// who lives); the motion and each particle's age are written when the particles are read,
    /// so a form that draws nothing never moves a puff.
    class Particles {
    public:
        class Iterator {
        public:
            using value_type = Particle;
            using difference_type = std::ptrdiff_t;
            Iterator() = default;
            Particle operator*() const { return ps_->ParticleAt(i_); }
            Iterator& operator++() {
                i_ = ps_->NextLive(i_ + 1);
                return *this;
            }
            Iterator operator++(int) {
                Iterator old = *this;
                ++*this;
                return old;
            }
            bool operator==(const Iterator& o) const { return i_ == o.i_; }

        private:
            friend class Particles;
            Iterator(const ParticleSystem* ps, int i) : ps_(ps), i_(i) {}
            const ParticleSystem* ps_ = nullptr;
            int i_ = 0;
        };
        explicit Particles(const ParticleSystem& ps) : ps_(&ps) {}
        Iterator begin() const {
            ps_->CatchUp();
            return {ps_, ps_->NextLive(ps_->first_)};
        }
        Iterator end() const { return {ps_, ps_->count_}; }
        std::size_t size() const { return static_cast<std::size_t>(ps_->live()); }
        bool empty() const { return ps_->cohorts_ == ps_->firstCohort_; }

    private:
        const ParticleSystem* ps_;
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
    void Clear() {
        first_ = count_ = 0;
        firstCohort_ = cohorts_ = firstUndrawn_ = 0;
        moved_ = steps_;
    }
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || cohorts_ > firstCohort_; }
    Particles particles() const { return Particles(*this); }
    /// Slots in the lanes: made for maxParticles at Awake, Play and the first Emit, so that a
    /// frame's Emit never allocates.
    int capacity() const { return capacity_; }
    void Seed(std::uint64_t s) { rng_.Seed(s); }

    void Awake() override;
    void Update() override;

private:
    enum Lane { kPosX, kPosY, kPosZ, kVelX, kVelY, kVelZ, kAge, kLifetime, kSize, kLanes };
    float* lane(int k) { return lanes_.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(capacity_); }
    const float* lane(int k) const {
        return lanes_.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(capacity_);
    }
    // The particles not dead as of the last step: those born since count until it.
    int live() const;
    // Twice the particles: new ones go after the dead, and making room (moving the living to
    // the front) then moves at most one particle per particle emitted since it last did.
    static int SlotsFor(int particles) { return particles > 0 ? 2 * particles : 0; }
    bool Dead(int i) const { return lane(kAge)[i] >= lane(kLifetime)[i]; }
    int NextLive(int i) const {
        while (i < count_ && Dead(i)) ++i;
        return i;
    }
    Particle ParticleAt(int i) const;
    void Reserve(int n);
    void RemoveDead();
    // Never read again: dead at a step, so dead for good (a step back removes the dead first).
    bool Gone(std::size_t c) const { return cohortBirth_[c] != steps_ && cohortAge_[c] >= cohortLast_[c]; }
    // A cohort's velocities and sizes from its skipped draws, slots [begin, end).
    void Draw(std::size_t c, int begin, int end) const;
    // Draws every cohort that waits for its draws and can still be read.
    void DrawAll() const;
    // Applies the frames' motion not yet applied, each particle from the frame after its birth,
    // and writes the cohorts' ages into the age lane.
    void CatchUp() const;

    bool playing_ = false;
    float elapsed_ = 0;
    float emitCarry_ = 0;
    // kLanes arrays of capacity_ floats one after another. Slots [first_, count_) of each are
    // in use, some by particles that died (age >= lifetime) and were not yet removed.
    // Positions, velocities and ages lag behind until CatchUp (mutable for it).
    mutable std::vector<float> lanes_;
    // Particles emitted at the same step age alike, bit for bit: a frame steps one age per
    // cohort (a run of slots with one birth step), not one per particle. A cohort is gone
    // when its age reaches its longest lifetime. Cohorts [firstCohort_, cohorts_) cover the
    // slots in use in order; cohortEnd_ is where each one's slots end.
    std::vector<float> cohortAge_;
    std::vector<float> cohortLast_;
    std::vector<int> cohortEnd_;
    std::vector<std::uint32_t> cohortBirth_;
    // What a cohort's velocities and sizes are made from. Emit draws only the lifetimes and
    // skips the other draws; they are taken when the particles are first read (Draw), from
    // a copy of the sequence where the cohort began, with the start values of its emission.
    struct Source {
        Random draws;
        glm::vec3 inherited;
        float speed, size;
    };
    mutable std::vector<Source> cohortSource_;
    // Each slot's place in its cohort's emission: its draws are the 6 * ordinal-th on.
    std::vector<int> ordinal_;
    int firstCohort_ = 0;
    int cohorts_ = 0;
    // Cohorts [firstUndrawn_, cohorts_) still wait for their draws.
    mutable int firstUndrawn_ = 0;
    // Frame steps recorded since the system was last empty, counted from its creation: a
    // cohort's birth is the count at its emission, the step it starts with. Steps
    // [moved_, steps_) are kept in motion_ (a ring) until applied; a full ring is applied.
    struct Step {
        float dt, fall;
    };
    static constexpr std::uint32_t kRing = 256;
    Step motion_[kRing] = {};
    std::uint32_t steps_ = 0;
    mutable std::uint32_t moved_ = 0;
    int capacity_ = 0;
    int first_ = 0;
    int count_ = 0;
    Random rng_{7};
};

}  // namespace engine
