#include "engine/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace {

using engine::ParticleSystem;
using Particle = ParticleSystem::Particle;

// The simulation as one array of structs with the dead erased every frame: what the system's
// lanes must read as, bit for bit and in the same order (the renderer blends in it), with
// every random draw taken in the same sequence.
struct Reference {
    const ParticleSystem& cfg;
    engine::Random rng;
    std::vector<Particle> ps;
    bool playing = false;
    float elapsed = 0, carry = 0;

    void Play(glm::vec3 origin) {
        playing = true;
        elapsed = carry = 0;
        if (cfg.burst > 0) Emit(cfg.burst, origin);
    }
    void Emit(int count, glm::vec3 origin) {
        for (int i = 0; i < count && static_cast<int>(ps.size()) < cfg.maxParticles; ++i) {
            const float dx = rng.Range(-1.f, 1.f);
            const float dy = rng.Range(0.2f, 1.f);
            const float dz = rng.Range(-1.f, 1.f);
            const glm::vec3 dir = glm::normalize(glm::vec3(dx, dy, dz));
            const glm::vec3 v = dir * cfg.startSpeed * rng.Range(0.6f, 1.f) + cfg.inheritedVelocity;
            const float life = cfg.startLifetime * rng.Range(0.7f, 1.f);
            const float size = cfg.startSize * rng.Range(0.7f, 1.2f);
            ps.push_back(Particle{origin, v, 0.f, life, size});
        }
    }
    void Update(float dt, glm::vec3 origin) {
        if (playing) {
            elapsed += dt;
            carry += cfg.rateOverTime * dt;
            const int n = static_cast<int>(carry);
            carry -= static_cast<float>(n);
            if (n > 0) Emit(n, origin);
            if (!cfg.loop && elapsed >= cfg.duration) playing = false;
        }
        for (auto& p : ps) {
            p.age += dt;
            p.velocity.y -= cfg.gravity * dt;
            p.position += p.velocity * dt;
        }
        std::erase_if(ps, [](const Particle& p) { return p.age >= p.lifetime; });
    }
    bool alive() const { return playing || !ps.empty(); }
};

std::uint32_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

std::string Differs(const Particle& a, const Particle& b) {
    const float fa[] = {a.position.x, a.position.y, a.position.z, a.velocity.x, a.velocity.y,
                        a.velocity.z, a.age,        a.lifetime,   a.size};
    const float fb[] = {b.position.x, b.position.y, b.position.z, b.velocity.x, b.velocity.y,
                        b.velocity.z, b.age,        b.lifetime,   b.size};
    for (int k = 0; k < 9; ++k)
        if (Bits(fa[k]) != Bits(fb[k]))
            return "field " + std::to_string(k) + ": " + std::to_string(fa[k]) + " vs " + std::to_string(fb[k]);
    return {};
}

struct Case {
    const char* name;
    std::function<void(ParticleSystem&)> setup;
    int frames;
    int playEvery;  // 0: played once, at the first frame
    // Changes before a frame's step, on the system and the reference alike.
    std::function<void(int frame, ParticleSystem&, Reference&)> before;
    std::function<float(int frame)> dt;  // game time of the frame; below 0, a step back
};

const float kFrame = 1.f / 60.f;

const Case kCases[] = {
    {"dust clouds replayed while they fly, at their cap",
     [](ParticleSystem& p) {
         p.duration = 0.15f;
         p.rateOverTime = 0;
         p.burst = 26;
         p.startLifetime = 1.f;
         p.startSpeed = 2.2f;
         p.gravity = 1.2f;
         p.maxParticles = 120;
         p.inheritedVelocity = {0.f, 0.f, 9.f};
     },
     240, 9, nullptr, [](int) { return kFrame; }},
    {"one burst dying in random order, the sequence reseeded while it flies",
     [](ParticleSystem& p) {
         p.duration = 0.15f;
         p.rateOverTime = 0;
         p.burst = 40;
         p.startLifetime = 0.8f;
         p.gravity = -0.5f;
     },
     60, 0,
     [](int f, ParticleSystem& p, Reference& r) {
         if (f != 5) return;
         p.Seed(5);
         r.rng.Seed(5);
     },
     [](int) { return kFrame; }},
    {"a looping stream kept at its cap",
     [](ParticleSystem& p) {
         p.loop = true;
         p.rateOverTime = 400;
         p.startLifetime = 0.6f;
         p.gravity = -1.5f;
         p.maxParticles = 37;
     },
     200, 0, nullptr, [](int f) { return f % 7 == 0 ? 0.031f : kFrame; }},
    {"no gravity, a pause and steps back in time",
     [](ParticleSystem& p) {
         p.loop = true;
         p.rateOverTime = 90;
         p.startLifetime = 0.3f;
     },
     160, 0, nullptr,
     [](int f) {
         if (f >= 40 && f < 50) return 0.f;  // paused
         // Back far enough to bring the recently dead under their lifetimes again.
         if (f >= 60 && f % 10 == 0) return -0.1f;
         return kFrame;
     }},
    {"negative zero gravity",
     [](ParticleSystem& p) {
         p.loop = true;
         p.rateOverTime = 60;
         // Velocities of -0: taking -0 off one makes it +0, so this step is not one to skip.
         p.gravity = -0.f;
         p.startSpeed = -0.f;
         p.inheritedVelocity = glm::vec3(-0.f);
     },
     60, 0, nullptr, [](int) { return kFrame; }},
    {"the cap raised while particles fly, then cleared",
     [](ParticleSystem& p) {
         p.loop = true;
         p.rateOverTime = 200;
         p.burst = 20;
         p.gravity = 3.f;
         p.maxParticles = 25;
     },
     150, 50,
     [](int f, ParticleSystem& p, Reference& r) {
         if (f == 30) p.maxParticles = 400;
         if (f == 110) {
             p.Clear();
             r.ps.clear();
         }
     },
     [](int) { return kFrame; }},
    {"long-lived puffs read less often than the steps kept for them",
     [](ParticleSystem& p) {
         p.loop = true;
         p.rateOverTime = 12;
         p.startLifetime = 9.f;
         p.gravity = 2.f;
         p.maxParticles = 80;
     },
     700, 0, nullptr, [](int f) { return f % 5 == 0 ? 0.021f : kFrame; }},
    {"a dense stream stepped back while it waits to be read",
     [](ParticleSystem& p) {
         // Each step back removes the dead first, from cohorts of two or three that are
         // partly dead and not read since their emission.
         p.loop = true;
         p.rateOverTime = 150;
         p.startLifetime = 1.f;
         p.gravity = 1.f;
         p.maxParticles = 400;
     },
     120, 0, nullptr, [](int f) { return f >= 30 && f % 10 == 0 ? -0.05f : kFrame; }},
    {"a short-lived stream filling the steps kept, read just after",
     [](ParticleSystem& p) {
         // Never empty from its first puff (frame 1), so the kept steps fill up at the last
         // frame while every puff is younger than them: the oldest still owe their first steps.
         p.loop = true;
         p.rateOverTime = 45;
         p.startLifetime = 0.5f;
         p.gravity = -2.f;
     },
     258, 0, nullptr, [](int f) { return f % 3 == 0 ? 0.013f : kFrame; }},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The motion is stepped when the particles are read: every frame (as a drawn form does),
// every few frames, and more rarely than the steps a system keeps (the headless forms read
// none at all).
class ParticleLanes : public ::testing::TestWithParam<std::tuple<Case, int>> {};

TEST_P(ParticleLanes, ReadAsTheOneStructSimulation) {
    const Case& c = std::get<0>(GetParam());
    const int readEvery = std::get<1>(GetParam());
    engine::Scene scene;
    engine::GameObject* go = scene.CreateGameObject("emitter");
    auto* ps = go->AddComponent<ParticleSystem>();
    c.setup(*ps);
    ps->Seed(11);
    Reference ref{*ps, engine::Random(11), {}};
    std::size_t most = 0;
    for (int f = 0; f < c.frames; ++f) {
        go->transform().localPosition = {0.1f * static_cast<float>(f), 0.5f, 0.37f * static_cast<float>(f)};
        const glm::vec3 at = go->transform().position();
        if (c.before) c.before(f, *ps, ref);
        if (f == 0 || (c.playEvery > 0 && f % c.playEvery == 0)) {
            ps->Play();
            ref.Play(at);
        }
        // A step back in time comes from a negative time scale (the real delta never is).
        const float dt = c.dt(f);
        scene.time().timeScale = dt < 0.f ? -1.f : 1.f;
        scene.Step(std::abs(dt));
        ref.Update(scene.time().deltaTime, at);

        ASSERT_EQ(ps->particles().size(), ref.ps.size()) << "frame " << f;
        ASSERT_EQ(ps->isAlive(), ref.alive()) << "frame " << f;
        most = std::max(most, ref.ps.size());
        if (f % readEvery != readEvery - 1 && f != c.frames - 1) continue;
        std::size_t i = 0;
        for (const Particle& p : ps->particles()) {
            ASSERT_LT(i, ref.ps.size()) << "frame " << f << ": more particles than the reference";
            const std::string d = Differs(p, ref.ps[i]);
            ASSERT_TRUE(d.empty()) << "frame " << f << ", particle " << i << ", " << d;
            ++i;
        }
        ASSERT_EQ(i, ref.ps.size()) << "frame " << f;
    }
    EXPECT_GT(most, 10u) << "the case never had a crowd to keep in order";
}

INSTANTIATE_TEST_SUITE_P(Cases, ParticleLanes,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(1, 13, 300)),
                         [](const ::testing::TestParamInfo<std::tuple<Case, int>>& i) {
                             return "case" + std::to_string(i.index / 3) + "_read_every_" +
                                    std::to_string(std::get<1>(i.param));
                         });

TEST(ParticleSystem, FramesNeverGrowTheLanes) {
    // Authored under an inactive parent, as the game's clouds are: Awake sees the cap.
    engine::Scene scene;
    engine::GameObject* root = scene.CreateGameObject("root");
    root->SetActive(false);
    auto* ps = scene.CreateGameObject("cloud", &root->transform())->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->burst = 40;
    ps->maxParticles = 120;
    root->SetActive(true);
    const int slots = ps->capacity();
    EXPECT_GE(slots, ps->maxParticles);
    bool capped = false;
    for (int f = 0; f < 300; ++f) {
        if (f % 5 == 0) ps->Play();
        scene.Step(kFrame);
        capped |= ps->particles().size() == 120u;
        ASSERT_EQ(ps->capacity(), slots) << "frame " << f;
    }
    EXPECT_TRUE(capped);
}

TEST(ParticleSystem, SleepsOnceFinishedAndWakesToPlay) {
    engine::Scene scene;
    auto* ps = scene.CreateGameObject("crack")->AddComponent<ParticleSystem>();
    ps->duration = 0.1f;
    ps->rateOverTime = 0;
    ps->burst = 16;
    ps->startLifetime = 0.5f;
    ps->Play();
    for (int f = 0; f < 60 && ps->isAlive(); ++f) scene.Step(kFrame);
    EXPECT_FALSE(ps->isAlive());
    EXPECT_TRUE(ps->particles().empty());
    scene.Step(kFrame);
    EXPECT_TRUE(ps->asleep());
    ps->Play();
    EXPECT_FALSE(ps->asleep());
    EXPECT_EQ(ps->particles().size(), 16u);
}

}  // namespace
