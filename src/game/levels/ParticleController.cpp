#include "game/levels/ParticleController.h"

#include "game/profile/PlayerStorage.h"

namespace game {

void ParticleController::OnEnable() { PlayParticleAction.Subscribe(this, &ParticleController::PlayParticle); }

void ParticleController::OnDisable() { PlayParticleAction.Unsubscribe(this, &ParticleController::PlayParticle); }

void ParticleController::PlayParticle(ParticleType type, glm::vec3 position, glm::quat rotation) {
    if (type != ParticleType::WallDestroy) return;
    const bool fury = playerStorageSO && playerStorageSO->ConcretePlayer().isFury;
    engine::ParticleSystem* cloud = fury ? smokeFury.Get() : smoke.Get();
    if (!cloud) return;
    cloud->transform().SetPosition(position + glm::vec3(0.f, smokeOffsetY, 0.f));
    cloud->transform().SetRotation(rotation);
    // The dust is thrown ahead along the road faster than the hero can run (in fury too, which
    // may start while a cloud flies), so no puff drifts back between him and the camera.
    const Player* player = playerStorageSO ? &playerStorageSO->ConcretePlayer() : nullptr;
    const float ahead = (player ? player->basicSpeed + player->furySpeed : 0.f) + cloud->startSpeed;
    cloud->inheritedVelocity = rotation * glm::vec3(0.f, 0.f, ahead);
    cloud->Play();
}

}  // namespace game
