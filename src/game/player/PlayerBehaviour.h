#pragma once
// Root component of the hero: loads the profile at start-up, owns the level-start routine,
// restores the hero's defaults between runs, the menu pose, the model and the fury look.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/profile/HeroType.h"
#include "game/profile/SkinType.h"

namespace game {

class DependencyContainer;
class PlayerStorage;
class SkinStorage;
class PlayerAnimator;
class PlayerInteraction;
class PathFollower;
class HeroPrefabData;
struct Hero;

class PlayerBehaviour : public engine::Component {
public:
    DependencyContainer* dependencyContainer = nullptr;  // authored
    PlayerStorage* playerStorage = nullptr;              // authored
    SkinStorage* skinStorage = nullptr;                  // authored
    engine::Ref<PlayerAnimator> heroAnimator;            // authored
    engine::Ref<PlayerInteraction> playerInteraction;    // authored
    engine::Ref<PathFollower> pathFollower;              // authored
    engine::Ref<engine::GameObject> skinContainer;       // the model root; empty until a model is loaded
    glm::vec3 previewRotation{0.f, 90.f, 0.f};

    // The loaded model's parts.
    const Hero* hero = nullptr;
    engine::Ref<game::HeroPrefabData> heroPrefabData;
    engine::Ref<engine::MeshRenderer> skinnedMeshRenderer;
    engine::Ref<engine::ParticleSystem> furyParticles;
    engine::Ref<engine::GameObject> furyMeshEffect;
    engine::Ref<engine::MeshRenderer> additionalMesh;
    engine::Ref<engine::GameObject> additionalFuryMeshEffect;
    std::shared_ptr<engine::Material> furyMaterial;
    std::vector<std::shared_ptr<engine::Material>> sMaterials, adMats;

    game::HeroPrefabData* HeroPrefabData() const { return heroPrefabData.Get(); }

    void OnEnable() override;
    void OnDisable() override;

    void Init();
    void OnGamePreview();
    void SetDefaults();
    void LoadHero();
    void ImportModel(HeroType heroType, SkinType skinType);
    void TurnOnFuryParticles();
    void TurnOffFuryParticles();
    /// The stage side of SelectHero, the profile's dressStage: asks the run control in the
    /// profile's container for the model and dresses it.
    static void DressStage(PlayerStorage& storage, HeroType heroTypeToFit, SkinType skinTypeToFit, bool importModel);

    /// The level-start routine: a blink of the fury mesh effect in real time, then
    /// PrepareLvl and StartLvl. Started by the screens on this component.
    engine::Routine ColdStartFury();
    /// Starts ColdStartFury on this component (what the play, next, retry and skip buttons call).
    void StartLevel();
    /// Turns the hero on the menu's stage about the world vertical (the drags of the menu and
    /// of the shop's preview). The camera's menu point rides on the hero, so the camera first
    /// stands still where it frames the hero now, and the turn is seen.
    void TurnOnStage(float degrees);

private:
    void RemoveModel();
    void InstantiateModel(const Hero* h);
    void SetUpModel(SkinType skinType);
    void SetFuryEffects(bool on);
};

}  // namespace game
