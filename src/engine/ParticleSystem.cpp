#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"

namespace engine {

namespace {

// One frame of n particles' ages; returns how many are dead after it.
int StepAges(int n, float dt, float* __restrict age, const float* __restrict life) {
    int dead = 0;
    for (int i = 0; i < n; ++i) {
        const float a = age[i] + dt;
        age[i] = a;
        dead += a >= life[i] ? 1 : 0;
    }
    return dead;
}

// One frame of n particles' motion: velocity, then position, as one struct did it.
template <bool kFalls>
void StepMotion(int n, float dt, float fall, float* __restrict px, float* __restrict py, float* __restrict pz,
                const float* __restrict vx, float* __restrict vy, const float* __restrict vz) {
    for (int i = 0; i < n; ++i) {
        float y = vy[i];
        if constexpr (kFalls) {
            y -= fall;
            vy[i] = y;
        }
        px[i] += vx[i] * dt;
        py[i] += y * dt;
        pz[i] += vz[i] * dt;
    }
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
    birth_.resize(static_cast<std::size_t>(n));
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
        birth_[static_cast<std::size_t>(i)] = steps_;
    }
    count_ += count;
}

ParticleSystem::Particle ParticleSystem::ParticleAt(int i) const {
    CatchUp();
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
        if (w != i) {
            for (int k = 0; k < kLanes; ++k) l[k][w] = l[k][i];
            birth_[static_cast<std::size_t>(w)] = birth_[static_cast<std::size_t>(i)];
        }
        ++w;
    }
    first_ = 0;
    count_ = w;
    dead_ = 0;
    if (w == 0) moved_ = steps_;
}

void ParticleSystem::CatchUp() const {
    if (moved_ == steps_) return;
    // A particle is owed the steps since its birth, or since the last catch-up if it is older
    // (counted back from steps_, which may wrap). Births only grow along the slots, so what
    // is owed only falls along them: those owed the same stand together, found by halving
    // (a drawn frame has one run, or two with the newly born).
    const std::uint32_t pending = steps_ - moved_;
    auto owed = [&](int i) { return std::min(steps_ - birth_[static_cast<std::size_t>(i)], pending); };
    int i = first_;
    while (i < count_) {
        const std::uint32_t n = owed(i);
        int lo = i + 1, hi = count_;  // the run ends in [lo, hi]
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (owed(mid) == n)
                lo = mid + 1;
            else
                hi = mid;
        }
        const int end = lo;
        const std::uint32_t from = steps_ - n;
        auto at = [&](int k) { return lanes_.data() + static_cast<std::size_t>(k) * capacity_ + i; };
        float *px = at(kPosX), *py = at(kPosY), *pz = at(kPosZ), *vy = at(kVelY);
        const float *vx = at(kVelX), *vz = at(kVelZ);
        for (std::uint32_t s = from; s != steps_; ++s) {
            const Step& st = motion_[s % kRing];
            // v - (+0) is v, bit for bit; -0 is not a no-op (it turns -0 into +0).
            if (st.fall != 0.f || std::signbit(st.fall))
                StepMotion<true>(end - i, st.dt, st.fall, px, py, pz, vx, vy, vz);
            else
                StepMotion<false>(end - i, st.dt, st.fall, px, py, pz, vx, vy, vz);
        }
        i = end;
    }
    moved_ = steps_;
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
        // The dead still age with the rest: cheaper than a branch, and nobody reads them.
        const int f = first_;
        dead_ = StepAges(count_ - f, dt, lane(kAge) + f, lane(kLifetime) + f);
        // The motion waits for a reader; a full ring is applied to make room.
        if (steps_ - moved_ == kRing) CatchUp();
        motion_[steps_ % kRing] = Step{dt, gravity * dt};
        ++steps_;
        // The oldest lead and mostly die first: those in front just leave.
        while (first_ < count_ && Dead(first_)) {
            ++first_;
            --dead_;
        }
        if (first_ == count_) {
            first_ = count_ = 0;
            moved_ = steps_;
        }
        // The rest once the dead outnumber the living, so that a removal moves at most as many
        // particles as died since the last one.
        else if (dead_ > live())
            RemoveDead();
    }
    // Finished: nothing to do until the next Play or Emit.
    if (!isAlive()) Sleep();
}

}  // namespace engine
