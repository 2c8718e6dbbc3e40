#include "game/player/HeroPrefabData.h"

namespace game {

void HeroPrefabData::LateUpdate() {
    const engine::MeshRenderer* body = skinnedMesh.Get();
    if (!body) return;
    for (const auto& ref : skinnedParts)
        if (engine::MeshRenderer* part = ref.Get(); part && part->materials != body->materials)
            part->materials = body->materials;
}

void HeroPrefabData::ReInitEffect(engine::ParticleSystem* effect) {
    if (!effect) return;
    effect->Clear();
    effect->Play();
}

}  // namespace game
