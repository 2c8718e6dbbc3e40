// PlayerStorage: the hero on stage, reached through the run control.
#include "game/core/DependencyContainer.h"
#include "game/player/HeroPrefabData.h"
#include "game/player/PlayerBehaviour.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/SkinStorage.h"

namespace game {

void PlayerStorage::DressStage(HeroType heroTypeToFit, SkinType skinTypeToFit, bool importModel) {
    game::PlayerBehaviour* run = dependencyContainer ? dependencyContainer->PlayerBehaviour.Get() : nullptr;
    if (!run) return;  // no hero in the scene (tools, tests of the rules): the profile still changes
    if (importModel) run->ImportModel(heroTypeToFit, skinTypeToFit);
    const Hero* hero = skinStorageSO ? skinStorageSO->GetHeroByType(heroTypeToFit) : nullptr;
    const Skin* skin = hero ? hero->GetSkin(skinTypeToFit) : nullptr;
    if (game::HeroPrefabData* model = run->HeroPrefabData(); model && skin) {
        if (engine::MeshRenderer* body = model->SkinnedMesh()) body->materials = skin->skinMaterials;
        if (engine::MeshRenderer* extra = model->AdditionalMesh()) extra->materials = skin->additionalSkinMaterials;
    }
    run->TurnOffFuryParticles();
}

}  // namespace game
