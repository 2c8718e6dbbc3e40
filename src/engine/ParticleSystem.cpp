#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"

namespace engine {

namespace {

constexpr unsigned kDraws = 6;  // a particle's draws

// One frame of n ages against the lifetimes they end at; returns how many have ended.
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
    // At most one cohort per slot.
    const auto slots = static_cast<std::size_t>(n);
    cohortAge_.resize(slots);
    cohortLast_.resize(slots);
    cohortEnd_.resize(slots);
    cohortBirth_.resize(slots);
    cohortSource_.resize(slots);
    ordinal_.resize(slots);
    capacity_ = n;
}

int ParticleSystem::live() const {
    const float* life = lane(kLifetime);
    int n = 0;
    int b = first_;
    for (int c = firstCohort_; c < cohorts_; ++c) {
        const auto k = static_cast<std::size_t>(c);
        const int e = cohortEnd_[k];
        const float a = cohortAge_[k];
        if (cohortBirth_[k] == steps_)
            n += e - b;  // not stepped yet: a puff born dead dies at the next step
        else if (!(a >= cohortLast_[k]))
            for (int i = b; i < e; ++i) n += a >= life[i] ? 0 : 1;
        b = e;
    }
    return n;
}

void ParticleSystem::Emit(int count) {
    Wake();
    // The slots in use bound the living from above: most emissions need no count.
    if (count_ - first_ + count > maxParticles) count = std::min(count, maxParticles - live());
    if (count <= 0) return;
    Reserve(SlotsFor(maxParticles));
    if (count_ + count > capacity_) RemoveDead();
    const glm::vec3 origin = transform().position();
    const auto k = static_cast<std::size_t>(cohorts_++);
    cohortSource_[k] = Source{rng_, inheritedVelocity, startSpeed, startSize};
    const float lifeScale = startLifetime;  // read once: the stores below may alias it
    float *px = lane(kPosX), *py = lane(kPosY), *pz = lane(kPosZ);
    float *age = lane(kAge), *life = lane(kLifetime);
    // The longest lifetime of the new particles; a NaN one (never dying) sticks.
    float longest = -INFINITY;
    const int begin = count_, end = count_ + count;
    for (int i = begin; i < end; ++i) {
        // Each particle takes six draws in this order: its direction's three, its speed's,
        // its lifetime's and its size's (Draw takes the others when they are read).
        rng_.Skip(4);
        const float lifetime = lifeScale * rng_.Range(0.7f, 1.f);
        rng_.Skip(kDraws - 5);
        px[i] = origin.x;
        py[i] = origin.y;
        pz[i] = origin.z;
        age[i] = 0.f;
        life[i] = lifetime;
        ordinal_[static_cast<std::size_t>(i)] = i - begin;
        if (!(lifetime <= longest) && !std::isnan(longest)) longest = lifetime;
    }
    count_ = end;
    cohortAge_[k] = 0.f;
    cohortLast_[k] = longest;
    cohortEnd_[k] = end;
    cohortBirth_[k] = steps_;
}

void ParticleSystem::Draw(std::size_t c, int begin, int end) const {
    Source& src = cohortSource_[c];
    Random rng = src.draws;
    const float speed = src.speed, sizeScale = src.size;
    const glm::vec3 inherited = src.inherited;
    auto at = [&](int q) { return lanes_.data() + static_cast<std::size_t>(q) * capacity_; };
    float *vx = at(kVelX), *vy = at(kVelY), *vz = at(kVelZ), *size = at(kSize);
    int next = 0;  // the ordinal rng stands at
    for (int i = begin; i < end; ++i) {
        // Past the particles removed since the emission.
        for (const int j = ordinal_[static_cast<std::size_t>(i)]; next < j; ++next) rng.Skip(kDraws);
        ++next;
        // One draw per statement, in Emit's order: the order of a call's arguments differs
        // between compilers, and every cloud's look depends on the sequence.
        const float dx = rng.Range(-1.f, 1.f);
        const float dy = rng.Range(0.2f, 1.f);
        const float dz = rng.Range(-1.f, 1.f);
        const glm::vec3 dir = glm::normalize(glm::vec3(dx, dy, dz));
        const glm::vec3 v = dir * speed * rng.Range(0.6f, 1.f) + inherited;
        rng.Skip(1);  // the lifetime, drawn at the emission
        const float sz = sizeScale * rng.Range(0.7f, 1.2f);
        vx[i] = v.x;
        vy[i] = v.y;
        vz[i] = v.z;
        size[i] = sz;
    }
}

void ParticleSystem::DrawAll() const {
    if (firstUndrawn_ >= cohorts_) return;
    const int from = std::max(firstUndrawn_, firstCohort_);
    int b = from == firstCohort_ ? first_ : cohortEnd_[static_cast<std::size_t>(from - 1)];
    for (int c = from; c < cohorts_; ++c) {
        const auto k = static_cast<std::size_t>(c);
        if (!Gone(k)) Draw(k, b, cohortEnd_[k]);
        b = cohortEnd_[k];
    }
    firstUndrawn_ = cohorts_;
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
    // Those born at this step stay, dead or not, until the step that ages them.
    float* l[kLanes];
    for (int k = 0; k < kLanes; ++k) l[k] = lane(k);
    int w = 0, kept = 0, b = first_;
    int undrawn = -1;  // where the cohorts waiting for their draws start among the kept
    for (int c = firstCohort_; c < cohorts_; ++c) {
        const auto k = static_cast<std::size_t>(c);
        const int e = cohortEnd_[k];
        const float a = cohortAge_[k];
        const bool newborn = cohortBirth_[k] == steps_;
        const int from = w;
        for (int i = b; i < e; ++i) {
            if (!newborn && a >= l[kLifetime][i]) continue;
            if (w != i) {
                for (int q = 0; q < kLanes; ++q) l[q][w] = l[q][i];
                ordinal_[static_cast<std::size_t>(w)] = ordinal_[static_cast<std::size_t>(i)];
            }
            ++w;
        }
        b = e;
        if (w == from) continue;
        // In place: cohort kept <= c.
        if (undrawn < 0 && c >= firstUndrawn_) undrawn = kept;
        const auto to = static_cast<std::size_t>(kept++);
        cohortAge_[to] = a;
        cohortLast_[to] = cohortLast_[k];  // its longest-lived particle is among the kept
        cohortBirth_[to] = cohortBirth_[k];
        cohortEnd_[to] = w;
        cohortSource_[to] = cohortSource_[k];
    }
    first_ = 0;
    count_ = w;
    firstCohort_ = 0;
    cohorts_ = kept;
    firstUndrawn_ = undrawn < 0 ? kept : undrawn;
    if (w == 0) moved_ = steps_;
}

void ParticleSystem::CatchUp() const {
    DrawAll();
    if (moved_ == steps_) return;
    // A cohort is owed the steps since its birth, or since the last catch-up if it is older
    // (counted back from steps_, which may wrap).
    const std::uint32_t pending = steps_ - moved_;
    float* ages = lanes_.data() + static_cast<std::size_t>(kAge) * capacity_;
    int i = first_;
    for (int c = firstCohort_; c < cohorts_; ++c) {
        const auto k = static_cast<std::size_t>(c);
        const int end = cohortEnd_[k];
        const float a = cohortAge_[k];
        std::fill(ages + i, ages + end, a);
        // A cohort all dead is never read again: its motion can stay behind.
        if (!Gone(k)) {
            const std::uint32_t n = std::min(steps_ - cohortBirth_[k], pending);
            auto at = [&](int q) { return lanes_.data() + static_cast<std::size_t>(q) * capacity_ + i; };
            float *px = at(kPosX), *py = at(kPosY), *pz = at(kPosZ), *vy = at(kVelY);
            const float *vx = at(kVelX), *vz = at(kVelZ);
            for (std::uint32_t s = steps_ - n; s != steps_; ++s) {
                const Step& st = motion_[s % kRing];
                // v - (+0) is v, bit for bit; -0 is not a no-op (it turns -0 into +0).
                if (st.fall != 0.f || std::signbit(st.fall))
                    StepMotion<true>(end - i, st.dt, st.fall, px, py, pz, vx, vy, vz);
                else
                    StepMotion<false>(end - i, st.dt, st.fall, px, py, pz, vx, vy, vz);
            }
        }
        i = end;
    }
    moved_ = steps_;
}

void ParticleSystem::Update() {
    const float dt = scene().time().deltaTime;
    // The dead wait in their slots only while ages grow; a step back could bring one back.
    if (!(dt >= 0.f) && count_ > first_) RemoveDead();
    if (playing_) {
        elapsed_ += dt;
        emitCarry_ += rateOverTime * dt;
        const int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        if (n > 0) Emit(n);
        if (!loop && elapsed_ >= duration) playing_ = false;
    }
    if (cohorts_ > firstCohort_) {
        // Dead cohorts still age with the rest: cheaper than a branch, and nobody reads them.
        const int f = firstCohort_;
        int dead = StepAges(cohorts_ - f, dt, cohortAge_.data() + f, cohortLast_.data() + f);
        // The motion waits for a reader. Before the ring's oldest step is overwritten, what no
        // particle still in a slot is owed is dropped; only what one is owed is applied.
        if (steps_ - moved_ == kRing) {
            const std::uint32_t oldest = cohortBirth_[static_cast<std::size_t>(f)];
            if (steps_ - oldest < kRing)
                moved_ = oldest;
            else
                CatchUp();
        }
        motion_[steps_ % kRing] = Step{dt, gravity * dt};
        ++steps_;
        // The oldest lead and mostly die first: those in front just leave.
        while (firstCohort_ < cohorts_ && cohortAge_[static_cast<std::size_t>(firstCohort_)] >=
                                              cohortLast_[static_cast<std::size_t>(firstCohort_)]) {
            first_ = cohortEnd_[static_cast<std::size_t>(firstCohort_)];
            ++firstCohort_;
            --dead;
        }
        if (firstCohort_ == cohorts_) {
            first_ = count_ = 0;
            firstCohort_ = cohorts_ = firstUndrawn_ = 0;
            moved_ = steps_;
        }
        // The rest once dead cohorts outnumber the living ones, so that a frame's step stays
        // as long as the living need and a removal moves at most what died since the last.
        else if (dead > cohorts_ - firstCohort_ - dead)
            RemoveDead();
    }
    // Finished: nothing to do until the next Play or Emit.
    if (!isAlive()) Sleep();
}

}  // namespace engine
