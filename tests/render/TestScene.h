/*
 * Fills a caller's Scene with everything a frame needs, built in code with textures given by name
 * only. BuildScene creates the objects in turn; Part, Box and Mat supply the box-shaped pieces,
 * and Built hands back the few objects a test may want to change. The layout runs along +Z: the
 * camera stands at -6, the hero at 0, the wall at 12 and the trap at 22, with ground level at y =
 * 0.
 */
#pragma once
// A small scene of our own for renderer tests and the benchmark: road, hero with posed parts,
// a breakable wall and a trap, water, dust, a camera behind the hero and a canvas.
#include <memory>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace rendertest {

// Gives each face its own four vertices (24 in all, with 36 indices) instead of sharing eight
// corners, because a corner needs a different normal and uv on each of its three faces. The box is
// centred on its origin, so callers raise it by half its height to stand it on the ground.
inline std::shared_ptr<engine::Mesh> Box(glm::vec3 size) {
    auto m = std::make_shared<engine::Mesh>();
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    m->submeshes.emplace_back();
    for (const auto& f : n) {
        // u only has to be perpendicular to f: the Y faces take X and the others take Y. With v =
        // f x u, u x v gives f back, which keeps the winding the same on all six faces.
        const glm::vec3 u = std::abs(f.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 v = glm::cross(f, u);
        const auto base = static_cast<std::uint32_t>(m->vertices.size());
        for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            // For size {4, 0.2, 80}, h is {2, 0.1, 40}; the top face has u = +X and v = -Z, so its
            // corner (-1, -1) lands at (-2, 0.1, 40) with uv (0, 0).
            m->vertices.push_back((f + u * c.x + v * c.y) * h);
            m->normals.push_back(f);
            m->uv.push_back(c * 0.5f + glm::vec2(0.5f));
        }
        // Both triangles run counter-clockwise seen from outside. The third face starts at base 8
        // and adds 8, 9, 10 and 8, 10, 11.
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m->submeshes[0].push_back(base + i);
    }
    // Has to follow the loop, since the bounds come from the finished vertices.
    m->RecalculateBounds();
    return m;
}

// Makes a new material on each call, so changing one, as the road does with its tiling, leaves the
// others alone.
inline std::shared_ptr<engine::Material> Mat(glm::vec4 c, std::string tex = "", std::string shader = "lit") {
    auto m = std::make_shared<engine::Material>();
    m->color = c;
    m->texture = std::move(tex);
    m->shader = std::move(shader);
    return m;
}

// pos is the centre of the box relative to the parent: a leg 0.7 high at y = 0.35 reaches from 0
// to 0.7.
inline engine::GameObject* Part(engine::Scene& s, const char* name, engine::Transform* parent, glm::vec3 pos,
                                glm::vec3 size, glm::vec4 c) {
    auto* go = s.CreateGameObject(name, parent);
    go->transform().localPosition = pos;
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->mesh = Box(size);
    r->materials = {Mat(c)};
    return go;
}

// Raw pointers that nobody here deletes. BuildScene fills them by position, and hero and canvas
// share a type, so swapping those two fields would still compile.
struct Built {
    engine::GameObject* hero;
    engine::GameObject* canvas;
    engine::Camera* camera;
    engine::Image* bar;
    engine::Button* button;
};

inline std::shared_ptr<engine::AnimatorController> RunController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->states = {{"Run", 0.6f, true, ""}, {"Idle", 1.f, true, ""}};
    c->defaultState = "Run";
    return c;
}

/// world: 0..2 picks the road texture the renderer reads the world's look from.
inline Built BuildScene(engine::Scene& s, int world = 0) {
    static const char* roads[] = {"road_primitive", "road_mining", "road_third"};
    auto* road = s.CreateGameObject("Road");
    auto* rr = road->AddComponent<engine::MeshRenderer>();
    rr->mesh = Box({4.f, 0.2f, 80.f});
    // The remainder wraps larger numbers, so world 4 takes road_mining; a negative world would
    // index before the array.
    rr->materials = {Mat(glm::vec4(1.f), roads[world % 3])};
    // Twenty repeats over 80 units make each one 4 units long, the same as the road's width.
    rr->materials[0]->tiling = {1.f, 20.f};
    // Half the 0.2 thickness below zero puts the road's surface exactly at y = 0; it covers z from
    // -10 to 70.
    road->transform().localPosition = {0.f, -0.1f, 30.f};

    auto* water = s.CreateGameObject("Water");
    auto* wr = water->AddComponent<engine::MeshRenderer>();
    wr->mesh = Box({200.f, 0.1f, 200.f});
    wr->materials = {Mat({0.2f, 0.5f, 0.8f, 0.9f}, "water", "water")};
    water->transform().localPosition = {0.f, -0.6f, 40.f};

    auto* hero = s.CreateGameObject("Hero");
    // Stays inactive until the controller and all six parts are in place, so it is activated as a
    // finished hierarchy.
    hero->SetActive(false);
    auto* an = hero->AddComponent<engine::Animator>();
    an->controller = RunController();
    const glm::vec4 red(0.9f, 0.15f, 0.1f, 1.f), skin(1.f, 0.8f, 0.6f, 1.f), blue(0.15f, 0.2f, 0.7f, 1.f);
    auto* body = Part(s, "Body", &hero->transform(), {0, 1.1f, 0}, {0.7f, 0.8f, 0.4f}, red);
    Part(s, "Head", &hero->transform(), {0, 1.75f, 0}, {0.45f, 0.45f, 0.45f}, skin);
    Part(s, "ArmL", &hero->transform(), {-0.5f, 1.05f, 0}, {0.22f, 0.7f, 0.22f}, red);
    Part(s, "ArmR", &hero->transform(), {0.5f, 1.05f, 0}, {0.22f, 0.7f, 0.22f}, red);
    Part(s, "LegL", &hero->transform(), {-0.2f, 0.35f, 0}, {0.26f, 0.7f, 0.26f}, blue);
    Part(s, "LegR", &hero->transform(), {0.2f, 0.35f, 0}, {0.26f, 0.7f, 0.26f}, blue);
    (void)body;
    hero->SetActive(true);

    auto* wall = s.CreateGameObject("Wall");
    wall->AddComponent<engine::Animator>()->controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->states = {{"WallInit", 1.f, true, ""}};
        c->defaultState = "WallInit";
        return c;
    }();
    // Part always makes an untextured material, so it is replaced here; white leaves the texture's
    // own colours untinted.
    Part(s, "Bricks", &wall->transform(), {0, 1.f, 0}, {4.f, 2.f, 0.5f}, glm::vec4(1.f))
        ->GetComponent<engine::MeshRenderer>()
        ->materials = {Mat(glm::vec4(1.f), "brick")};
    wall->transform().localPosition = {0, 0, 12.f};
    auto* trap = s.CreateGameObject("Trap");
    Part(s, "Spikes", &trap->transform(), {0, 0.4f, 0}, {4.f, 0.8f, 0.6f}, glm::vec4(1.f))
        ->GetComponent<engine::MeshRenderer>()
        ->materials = {Mat(glm::vec4(1.f), "spikes")};
    trap->transform().localPosition = {0, 0, 22.f};

    auto* dust = s.CreateGameObject("Dust");
    dust->transform().localPosition = {0, 0.5f, 12.f};
    auto* ps = dust->AddComponent<engine::ParticleSystem>();
    ps->loop = true;
    ps->rateOverTime = 60.f;
    ps->color = {0.9f, 0.85f, 0.7f, 0.8f};
    ps->Play();

    auto* camGo = s.CreateGameObject("Main Camera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    camGo->transform().localPosition = {0.f, 4.f, -6.f};
    // The direction depends on where the camera stands, so the position is set first. From height
    // 4 it looks down 3 units over 10 forward, about 17 degrees.
    camGo->transform().LookAt({0.f, 1.f, 4.f});

    auto* canvasGo = s.CreateGameObject("Canvas");
    canvasGo->AddComponent<engine::Canvas>();
    canvasGo->AddComponent<engine::RectTransform>()->Stretch();
    auto* barGo = s.CreateGameObject("FuryBar", &canvasGo->transform());
    barGo->AddComponent<engine::RectTransform>()->Place({0.5f, 1.f}, {0.f, -120.f}, {800.f, 60.f});
    auto* bar = barGo->AddComponent<engine::Image>();
    bar->sprite = "bar_fill";
    bar->type = engine::Image::Type::Filled;
    // Half full, so a frame has both a filled and an empty stretch of the bar.
    bar->fillAmount = 0.5f;
    bar->color = {1.f, 0.8f, 0.1f, 1.f};
    auto* coinGo = s.CreateGameObject("Coin", &canvasGo->transform());
    coinGo->AddComponent<engine::RectTransform>()->Place({0.f, 1.f}, {60.f, -240.f}, {120.f, 120.f});
    coinGo->AddComponent<engine::Image>()->sprite = "coin";
    auto* label = s.CreateGameObject("Label", &canvasGo->transform());
    label->AddComponent<engine::RectTransform>()->Place({0.f, 1.f}, {200.f, -240.f}, {400.f, 120.f});
    auto* t = label->AddComponent<engine::Text>();
    t->text = "1234";
    t->fontSize = 90.f;
    auto* btnGo = s.CreateGameObject("PlayButton", &canvasGo->transform());
    btnGo->AddComponent<engine::RectTransform>()->Place({0.5f, 0.f}, {0.f, 200.f}, {600.f, 180.f});
    auto* bi = btnGo->AddComponent<engine::Image>();
    bi->sprite = "button";
    bi->color = {0.2f, 0.8f, 0.3f, 1.f};
    auto* button = btnGo->AddComponent<engine::Button>();
    return {hero, canvasGo, cam, bar, button};
}

}  // namespace rendertest
