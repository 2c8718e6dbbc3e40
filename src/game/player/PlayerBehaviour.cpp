/*
 * Loads and dresses the hero's model, holds its menu pose, switches the fury look and starts a
 * level. A load removes the old model, instantiates the new one under this object, then copies its
 * parts here and hands them to the animator, the interaction and the path follower, so those steps
 * must keep their order. PlayerStorage reaches the stage through the static DressStage, which
 * finds this component by way of the container. The fury look sits in the last material slot of a
 * mesh, filled for fury and emptied after it.
 */
#include "game/player/PlayerBehaviour.h"

#include "engine/Math.h"
#include "engine/PrefabRegistry.h"
#include "engine/Scene.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameManager.h"
#include "game/core/Observer.h"
#include "game/player/CameraGuide.h"
#include "game/player/HeroPrefabData.h"
#include "game/player/PathFollower.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerInteraction.h"
#include "game/profile/Hero.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/SkinStorage.h"

namespace game {

namespace {
// A null effect is ignored, so callers need no test for models without one. ReInitEffect runs
// before the object goes active, and only when turning on.
void SetEffectActive(engine::ParticleSystem* effect, bool on) {
    if (!effect) return;
    if (on) HeroPrefabData::ReInitEffect(effect);
    effect->gameObject()->SetActive(on);
}
}  // namespace

void PlayerBehaviour::OnEnable() {
    // DressStage finds the hero through this entry; without it a profile change would leave the
    // stage untouched.
    if (dependencyContainer) dependencyContainer->PlayerBehaviour = this;
    if (playerStorage) playerStorage->dressStage = &PlayerBehaviour::DressStage;
    Observer::GamePreview.Subscribe(this, &PlayerBehaviour::OnGamePreview);
    GameManager::RunGame.Subscribe(this, &PlayerBehaviour::Init);
    Observer::FuryStart.Subscribe(this, &PlayerBehaviour::TurnOnFuryParticles);
    Observer::FuryEnd.Subscribe(this, &PlayerBehaviour::TurnOffFuryParticles);
    Observer::FinishBonusLVL.Subscribe(this, &PlayerBehaviour::TurnOffFuryParticles);
    Observer::SetDefaults.Subscribe(this, &PlayerBehaviour::SetDefaults);
    PlayerStorage::PlayerLoaded.Subscribe(this, &PlayerBehaviour::LoadHero);
}

// Must mirror OnEnable event for event, or a disabled hero would still react to the unmatched one.
void PlayerBehaviour::OnDisable() {
    Observer::GamePreview.Unsubscribe(this, &PlayerBehaviour::OnGamePreview);
    GameManager::RunGame.Unsubscribe(this, &PlayerBehaviour::Init);
    Observer::FuryStart.Unsubscribe(this, &PlayerBehaviour::TurnOnFuryParticles);
    Observer::FuryEnd.Unsubscribe(this, &PlayerBehaviour::TurnOffFuryParticles);
    Observer::FinishBonusLVL.Unsubscribe(this, &PlayerBehaviour::TurnOffFuryParticles);
    Observer::SetDefaults.Unsubscribe(this, &PlayerBehaviour::SetDefaults);
    PlayerStorage::PlayerLoaded.Unsubscribe(this, &PlayerBehaviour::LoadHero);
}

// Asks for the load only; the model is built when PlayerLoaded calls LoadHero.
void PlayerBehaviour::Init() {
    if (playerStorage) playerStorage->LoadingPlayer();
}

void PlayerBehaviour::SetFuryEffects(bool on) {
    game::HeroPrefabData* model = heroPrefabData.Get();
    if (!model) return;
    if (engine::ParticleSystem* e = model->FuryMeshEffect()) e->gameObject()->SetActive(on);
    if (model->AdditionalMesh())
        if (engine::ParticleSystem* e = model->AdditionalFuryMeshEffect()) e->gameObject()->SetActive(on);
}

engine::Routine PlayerBehaviour::ColdStartFury() {
    SetFuryEffects(true);
    // The two waits hold the level events back by 0.2 seconds of real time, which passes even when
    // game time is scaled to zero.
    co_await engine::WaitForSecondsRealtime{0.1f};
    SetFuryEffects(false);
    co_await engine::WaitForSecondsRealtime{0.1f};
    Observer::PrepareLvl.Raise();
    Observer::StartLvl.Raise();
}

void PlayerBehaviour::StartLevel() { StartCoroutine(ColdStartFury()); }

void PlayerBehaviour::SetDefaults() {
    TurnOffFuryParticles();
    if (!playerStorage) return;
    Player& p = playerStorage->ConcretePlayer();
    // The fury count and flag live in the profile, so they would carry over into the next run if
    // they were not cleared here.
    p.furyCurrentValue = 0;
    p.isFury = false;
    if (skinContainer) skinContainer->transform().localScale = p.basicScale;
}

void PlayerBehaviour::OnGamePreview() {
    if (!skinContainer) return;
    engine::Transform& model = skinContainer->transform();
    model.SetLocalEulerAngles(previewRotation);
    model.localPosition = glm::vec3(0.f, 0.2f, 0.f);
}

void PlayerBehaviour::RemoveModel() {
    if (game::HeroPrefabData* model = heroPrefabData.Get()) scene().Destroy(model->gameObject());
    // Emptied at once, so if the next InstantiateModel fails, SetUpModel finds no model and stops
    // instead of wiring up the destroyed one.
    heroPrefabData.Reset();
}

void PlayerBehaviour::InstantiateModel(const Hero* h) {
    hero = h;
    if (!h) return;
    engine::GameObject* go = scene().prefabs().Instantiate(h->HeroPrefab(), &transform());
    if (!go) return;
    // Unturned against this object, whichever way it faces now (the menu turns it): the
    // model runs along the road and takes the menu pose the same after every load.
    go->transform().SetPosition(transform().position());
    go->transform().localRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
    heroPrefabData = go->GetComponent<game::HeroPrefabData>();
}

void PlayerBehaviour::LoadHero() {
    RemoveModel();
    if (!playerStorage || !skinStorage) return;
    const Player& p = playerStorage->ConcretePlayer();
    const HeroType heroType = p.currentHero;
    const SkinType skinType = p.currentSkin;
    InstantiateModel(skinStorage->GetHeroByType(heroType));
    SetUpModel(skinType);
    playerStorage->SelectHero(heroType, skinType, true);
}

void PlayerBehaviour::DressStage(PlayerStorage& storage, HeroType heroTypeToFit, SkinType skinTypeToFit,
                                 bool importModel) {
    PlayerBehaviour* run = storage.dependencyContainer ? storage.dependencyContainer->PlayerBehaviour.Get() : nullptr;
    if (!run) return;  // no hero in the scene: the profile still changes
    // The import comes before the materials, since it replaces the meshes they go on. Without
    // importModel the standing model is dressed again.
    if (importModel) run->ImportModel(heroTypeToFit, skinTypeToFit);
    const Hero* hero = storage.skinStorageSO ? storage.skinStorageSO->GetHeroByType(heroTypeToFit) : nullptr;
    const Skin* skin = hero ? hero->GetSkin(skinTypeToFit) : nullptr;
    if (game::HeroPrefabData* model = run->HeroPrefabData(); model && skin) {
        if (engine::MeshRenderer* body = model->SkinnedMesh()) body->materials = skin->skinMaterials;
        if (engine::MeshRenderer* extra = model->AdditionalMesh()) extra->materials = skin->additionalSkinMaterials;
    }
    // A skin's last material is its fury one (SetUpModel takes it from there), so the lists just
    // assigned would show it if this call did not empty the slot.
    run->TurnOffFuryParticles();
}

// Takes the steps of LoadHero but leaves out SelectHero: DressStage calls this on SelectHero's
// behalf, and a call back would re-enter it.
void PlayerBehaviour::ImportModel(HeroType heroType, SkinType skinType) {
    RemoveModel();
    InstantiateModel(skinStorage ? skinStorage->GetHeroByType(heroType) : nullptr);
    SetUpModel(skinType);
}

void PlayerBehaviour::SetUpModel(SkinType skinType) {
    game::HeroPrefabData* model = heroPrefabData.Get();
    if (!model) return;
    skinContainer = model->skinTransform;
    furyMeshEffect = model->furyMeshEffect ? engine::Ref<engine::GameObject>(model->FuryMeshEffect()->gameObject())
                                           : engine::Ref<engine::GameObject>();
    skinnedMeshRenderer = model->skinnedMesh;
    furyParticles = model->furyParticles;
    additionalFuryMeshEffect = model->additionalFuryMeshEffect
                                   ? engine::Ref<engine::GameObject>(model->AdditionalFuryMeshEffect()->gameObject())
                                   : engine::Ref<engine::GameObject>();
    additionalMesh = model->additionalMesh;
    // Has to follow the assignments above, or it would act on the previous model's parts.
    TurnOffFuryParticles();
    if (PlayerAnimator* a = heroAnimator.Get())
        a->OnModelChanged(model->heroAnimator, model->skinTransform, model->JumpClip().length,
                          model->PunchClip().length, model->crackParticles);
    if (PlayerInteraction* pi = playerInteraction.Get()) pi->skinContainer = model->skinTransform;
    if (PathFollower* f = pathFollower.Get()) f->skinContainer = model->skinTransform;
    // Cleared first, so a missing skin or an empty material list does not leave the previous
    // model's fury material in use.
    furyMaterial.reset();
    if (hero)
        if (const Skin* skin = hero->GetSkin(skinType))
            if (!skin->SkinMaterials().empty()) furyMaterial = skin->SkinMaterials().back();
    // Raised once the new parts are handed over, so that SetDefaults here scales this model and
    // not the old one. The menu pose comes last and has the final say on rotation and position.
    Observer::SetDefaults.Raise();
    OnGamePreview();
}

void PlayerBehaviour::TurnOnFuryParticles() {
    if (engine::ParticleSystem* fury = furyParticles.Get()) {
        if (engine::MeshRenderer* body = skinnedMeshRenderer.Get()) {
            // The list is copied, changed and assigned back whole. With three materials, slots 0
            // and 1 stay as they are and slot 2 takes furyMaterial; an empty list is skipped
            // because back() needs an element.
            sMaterials = body->materials;
            if (!sMaterials.empty()) sMaterials.back() = furyMaterial;
            body->materials = sMaterials;
        }
        if (game::HeroPrefabData* model = heroPrefabData.Get()) SetEffectActive(model->FuryMeshEffect(), true);
        fury->Play();
    }
    if (engine::MeshRenderer* extra = additionalMesh.Get()) {
        adMats = extra->materials;
        // The extra mesh borrows the fury material of the main skin list.
        if (!adMats.empty()) adMats.back() = furyMaterial;
        extra->materials = adMats;
        if (game::HeroPrefabData* model = heroPrefabData.Get())
            SetEffectActive(model->AdditionalFuryMeshEffect(), true);
    }
}

// Loading, dressing, the defaults and both end events call this, so it must bear repeating: a slot
// that is already empty stays empty.
void PlayerBehaviour::TurnOffFuryParticles() {
    if (engine::ParticleSystem* fury = furyParticles.Get()) {
        if (engine::MeshRenderer* body = skinnedMeshRenderer.Get()) {
            sMaterials = body->materials;
            if (engine::GameObject* e = furyMeshEffect.Get()) e->SetActive(false);
            // Drops this list's share only; furyMaterial still holds the material for the next
            // fury.
            if (!sMaterials.empty()) sMaterials.back().reset();
            body->materials = sMaterials;
        } else if (engine::GameObject* e = furyMeshEffect.Get()) {
            e->SetActive(false);
        }
        fury->Stop();
    }
    if (engine::MeshRenderer* extra = additionalMesh.Get()) {
        adMats = extra->materials;
        if (engine::GameObject* e = additionalFuryMeshEffect.Get()) e->SetActive(false);
        if (!adMats.empty()) adMats.back().reset();
        extra->materials = adMats;
    }
}

void PlayerBehaviour::TurnOnStage(float degrees) {
    if (dependencyContainer)
        if (CameraGuide* camera = dependencyContainer->CameraGuide.Get()) camera->HoldMenuView();
    engine::Transform& t = transform();
    // Multiplying from the left turns about the world's vertical even if the hero is tilted. Turns
    // add up: 30 and then 15 leave it 45 degrees round.
    t.SetRotation(engine::math::AngleAxis(glm::radians(degrees), glm::vec3(0.f, 1.f, 0.f)) * t.rotation());
}

}  // namespace game
