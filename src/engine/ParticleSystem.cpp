#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"

namespace engine {

namespace {

// One frame of n particles, lane by lane in one pass; returns how many are dead after it.
// Each particle's arithmetic is what it was as one struct: age, then velocity, then position.
template <bool kFalls>
int StepLanes(int n, float dt, float fall, float* __restrict px, float* __restrict py, float* __restrict pz,
              const float* __restrict vx, float* __restrict vy, const float* __restrict vz, float* __restrict age,
              const float* __restrict life) {
    int dead = 0;
    for (int i = 0; i < n; ++i) {
        const float a = age[i] + dt;
        age[i] = a;
        dead += a >= life[i] ? 1 : 0;
        float y = vy[i];
        if constexpr (kFalls) {
            y -= fall;
            vy[i] = y;
        }
        px[i] += vx[i] * dt;
        py[i] += y * dt;
        pz[i] += vz[i] * dt;
    }
    return dead;
}

}  // namespace

void ParticleSystem::Awake() {
    Reserve(SlotsFor(maxParticles));
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    Wake();
    Reserve(SlotsFor(maxParticles));
    playing_ = true;
    elapsed_ = 0;
    emitCarry_ = 0;
    if (burst > 0) Emit(burst);
}

void ParticleSystem::Reserve(int n) {
    if (n <= capacity_) return;
    std::vector<float> grown(static_cast<std::size_t>(kLanes) * static_cast<std::size_t>(n));
    for (int k = 0; k < kLanes; ++k) std::copy_n(lane(k), count_, grown.data() + static_cast<std::size_t>(k) * n);
    lanes_.swap(grown);
    capacity_ = n;
}

void ParticleSystem::Emit(int count) {
    Wake();
    count = std::min(count, maxParticles - live());
    if (count <= 0) return;
    Reserve(SlotsFor(maxParticles));
    if (count_ + count > capacity_) RemoveDead();
    const glm::vec3 origin = transform().position();
    float *px = lane(kPosX), *py = lane(kPosY), *pz = lane(kPosZ);
    float *vx = lane(kVelX), *vy = lane(kVelY), *vz = lane(kVelZ);
    float *age = lane(kAge), *life = lane(kLifetime), *size = lane(kSize);
    for (int i = count_; i < count_ + count; ++i) {
        // One draw per statement, in this order: the order of a call's arguments differs
        // between compilers, and every cloud's look depends on the sequence.
        const float dx = rng_.Range(-1.f, 1.f);
        const float dy = rng_.Range(0.2f, 1.f);
        const float dz = rng_.Range(-1.f, 1.f);
        const glm::vec3 dir = glm::normalize(glm::vec3(dx, dy, dz));
        const glm::vec3 v = dir * startSpeed * rng_.Range(0.6f, 1.f) + inheritedVelocity;
        const float lifetime = startLifetime * rng_.Range(0.7f, 1.f);
        const float sz = startSize * rng_.Range(0.7f, 1.2f);
        px[i] = origin.x;
        py[i] = origin.y;
        pz[i] = origin.z;
        vx[i] = v.x;
        vy[i] = v.y;
        vz[i] = v.z;
        age[i] = 0.f;
        life[i] = lifetime;
        size[i] = sz;
    }
    count_ += count;
}

ParticleSystem::Particle ParticleSystem::ParticleAt(int i) const {
    return Particle{{lane(kPosX)[i], lane(kPosY)[i], lane(kPosZ)[i]},
                    {lane(kVelX)[i], lane(kVelY)[i], lane(kVelZ)[i]},
                    lane(kAge)[i],
                    lane(kLifetime)[i],
                    lane(kSize)[i]};
}

void ParticleSystem::RemoveDead() {
    // The living move to the front in emission order: the renderer blends the puffs in it.
    float* l[kLanes];
    for (int k = 0; k < kLanes; ++k) l[k] = lane(k);
    int w = 0;
    for (int i = first_; i < count_; ++i) {
        if (l[kAge][i] >= l[kLifetime][i]) continue;
        if (w != i)
            for (int k = 0; k < kLanes; ++k) l[k][w] = l[k][i];
        ++w;
    }
    first_ = 0;
    count_ = w;
    dead_ = 0;
}

void ParticleSystem::Update() {
    const float dt = scene().time().deltaTime;
    // The dead wait in their slots only while ages grow; a step back could bring one back.
    if (dead_ > 0 && !(dt >= 0.f)) RemoveDead();
    if (playing_) {
        elapsed_ += dt;
        emitCarry_ += rateOverTime * dt;
        const int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        if (n > 0) Emit(n);
        if (!loop && elapsed_ >= duration) playing_ = false;
    }
    if (count_ > first_) {
        // The dead still move with the rest: cheaper than a branch, and nobody reads them.
        const float fall = gravity * dt;
        const int f = first_, n = count_ - first_;
        // v - (+0) is v, bit for bit; -0 is not a no-op (it turns -0 into +0).
        dead_ = fall != 0.f || std::signbit(fall)
                    ? StepLanes<true>(n, dt, fall, lane(kPosX) + f, lane(kPosY) + f, lane(kPosZ) + f, lane(kVelX) + f,
                                      lane(kVelY) + f, lane(kVelZ) + f, lane(kAge) + f, lane(kLifetime) + f)
                    : StepLanes<false>(n, dt, fall, lane(kPosX) + f, lane(kPosY) + f, lane(kPosZ) + f, lane(kVelX) + f,
                                       lane(kVelY) + f, lane(kVelZ) + f, lane(kAge) + f, lane(kLifetime) + f);
        // The oldest lead and mostly die first: those in front just leave.
        while (first_ < count_ && Dead(first_)) {
            ++first_;
            --dead_;
        }
        if (first_ == count_) first_ = count_ = 0;
        // The rest once the dead outnumber the living, so that a removal moves at most as many
        // particles as died since the last one.
        else if (dead_ > live())
            RemoveDead();
    }
    // Finished: nothing to do until the next Play or Emit.
    if (!isAlive()) Sleep();
}

}  // namespace engine
