#include "game/levels/ObstaclePrefabData.h"

#include "engine/GameObject.h"
#include "game/audio/SoundEvent.h"
#include "game/core/Observer.h"
#include "game/levels/ParticleController.h"
#include "game/profile/PlayerStorage.h"

namespace game {

void ObstaclePrefabData::SetTrigger(const std::string& name) {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(name);
}

void ObstaclePrefabData::SetRenderersEnabled(bool on) {
    for (auto& r : meshRenderers)
        if (engine::MeshRenderer* m = r.Get()) m->SetEnabled(on);
}

void ObstaclePrefabData::SetConfig(const Obstacle& obstacle, bool isUp) {
    isUp_ = isUp;
    isDestroyed_ = false;
    isTriggered_ = false;
    SetTrigger(wallInitTrigger);
    SetRenderersEnabled(true);
    soundType = obstacle.DestroyClipType();
    triggeredSound = obstacle.TriggeredClipType();
    distanceToDie_ = obstacle.DistanceToDie();
    distanceToTriggerTrap_ = obstacle.DistanceToTriggerTrap();
    distanceToTriggerPunch_ = obstacle.DistanceToTriggerPunch();
}

void ObstaclePrefabData::TriggerTrap() {
    if (triggeredSound != SoundType::MainMelody && soundEvent) soundEvent->PlaySound(triggeredSound);
    isTriggered_ = true;
    SetTrigger(fireTrapTrigger);
}

void ObstaclePrefabData::PlayAnimationDestroy() {
    const bool fury = playerStorage && playerStorage->ConcretePlayer().isFury;
    SetTrigger(fury ? wallFuryDestroyTrigger : wallDestroyTrigger);
}

void ObstaclePrefabData::HandleBasicDestroy() {
    if (soundEvent) soundEvent->HitWall(soundType);
    if (!ParticleController::PlayParticleAction.Empty())
        ParticleController::PlayParticleAction.Raise(ParticleType::WallDestroy, transform().position(),
                                                     transform().localRotation);
    PlayAnimationDestroy();
    isDestroyed_ = true;
    for (int i = 0; i < coinsToSpawn; ++i)
        if (!Observer::CoinSpawned.Empty()) Observer::CoinSpawned.Raise(transform().position());
    if (gameObject()->activeInHierarchy()) StartCoroutine(HideAfterBurst());
}

engine::Routine ObstaclePrefabData::HideAfterBurst() {
    co_await engine::WaitForSeconds{2.f};
    SetTrigger(wallInitTrigger);
    SetRenderersEnabled(false);
    gameObject()->SetActive(false);
}

}  // namespace game
