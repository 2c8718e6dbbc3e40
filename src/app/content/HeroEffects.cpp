/*
 * Builds short-lived particle bursts as prefab templates and hangs one of each kind under a single
 * controller object. ComposeParticles makes sure the templates are registered, instantiates both
 * under "Particles" and hands their particle systems to the controller. A plain template already
 * present in the registry is kept, so whoever registers first decides how the clouds look.
 */
#include "app/content/HeroEffects.h"

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "game/levels/ParticleController.h"

namespace app::content {

namespace {

engine::GameObject* Cloud(engine::Scene& scene, engine::Transform* parent, const char* name, bool fury) {
    auto* go = scene.CreateGameObject(name, parent);
    auto* p = go->AddComponent<engine::ParticleSystem>();
    p->duration = 0.15f;
    p->rateOverTime = 0;
    // With a zero rate the whole puff comes from this burst; the cap of 120 has room for three
    // fury bursts of 40 or four plain ones of 26.
    p->burst = fury ? 40 : 26;
    p->startLifetime = fury ? 0.8f : 1.0f;
    p->startSpeed = fury ? 3.4f : 2.2f;
    p->startSize = fury ? 0.55f : 0.45f;
    p->gravity = fury ? -0.5f : 1.2f;  // dust settles, fiery smoke rises
    p->color = fury ? glm::vec4(1.f, 0.48f, 0.15f, 0.9f) : glm::vec4(0.74f, 0.66f, 0.54f, 0.85f);
    p->maxParticles = 120;
    return go;
}

}  // namespace

void RegisterDustClouds(engine::PrefabRegistry& prefabs) {
    prefabs.Register(kDustCloudTemplate, [](engine::Scene& s, engine::Transform* parent) {
        return Cloud(s, parent, kDustCloudTemplate, false);
    });
    prefabs.Register(kDustCloudFuryTemplate, [](engine::Scene& s, engine::Transform* parent) {
        return Cloud(s, parent, kDustCloudFuryTemplate, true);
    });
}

engine::GameObject* ComposeParticles(GameContext& ctx) {
    // One controller per scene: a second one would play every cloud twice.
    if (engine::GameObject* existing = ctx.scene.Find("Particles"))
        if (existing->GetComponent<game::ParticleController>()) return existing;
    auto& prefabs = ctx.scene.prefabs();
    // Only the plain template is asked for, so the two must be registered together.
    if (!prefabs.Has(kDustCloudTemplate)) RegisterDustClouds(prefabs);
    auto* go = ctx.scene.CreateGameObject("Particles");
    // Stays inactive until the storage and the clouds are assigned below.
    go->SetActive(false);
    auto* controller = go->AddComponent<game::ParticleController>();
    controller->playerStorageSO = ctx.playerStorage.get();
    if (auto* smoke = prefabs.Instantiate(kDustCloudTemplate, &go->transform()))
        controller->smoke = smoke->GetComponent<engine::ParticleSystem>();
    if (auto* smoke = prefabs.Instantiate(kDustCloudFuryTemplate, &go->transform()))
        controller->smokeFury = smoke->GetComponent<engine::ParticleSystem>();
    go->SetActive(true);
    return go;
}

}  // namespace app::content
