/*
 * Takes a wall from standing to burst. SetConfig makes it whole and visible and stores the
 * distances and sounds of its kind, which are only kept here for callers to read. TriggerTrap or
 * HandleBasicDestroy then plays the reaction and sets the matching flag, and a coroutine hides the
 * burst wall.
 */
#include "game/levels/ObstaclePrefabData.h"

#include "engine/GameObject.h"
#include "game/audio/SoundEvent.h"
#include "game/core/Observer.h"
#include "game/levels/ParticleController.h"
#include "game/profile/PlayerStorage.h"

namespace game {

namespace {
// The triggers' ids are the same for the process: looked up once, not at every burst.
struct TriggerIds {
    int init, furyDestroy, destroy, trap;
};
// The local static is filled on the first call, which keeps the lookup out of the start-up order
// of static objects such as the name strings.
const TriggerIds& Triggers() {
    static const TriggerIds ids{engine::Animator::ParameterId(ObstaclePrefabData::wallInitTrigger),
                                engine::Animator::ParameterId(ObstaclePrefabData::wallFuryDestroyTrigger),
                                engine::Animator::ParameterId(ObstaclePrefabData::wallDestroyTrigger),
                                engine::Animator::ParameterId(ObstaclePrefabData::fireTrapTrigger)};
    return ids;
}
}  // namespace

void ObstaclePrefabData::SetTrigger(int id) {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(id);
}

void ObstaclePrefabData::SetRenderersEnabled(bool on) {
    for (auto& r : meshRenderers)
        if (engine::MeshRenderer* m = r.Get()) m->SetEnabled(on);
}

void ObstaclePrefabData::SetConfig(const Obstacle& obstacle, bool isUp) {
    isUp_ = isUp;
    isDestroyed_ = false;
    isTriggered_ = false;
    SetTrigger(Triggers().init);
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
    SetTrigger(Triggers().trap);
}

void ObstaclePrefabData::PlayAnimationDestroy() {
    // Fury is read at the moment of the burst; without a player storage the ordinary animation
    // plays.
    const bool fury = playerStorage && playerStorage->ConcretePlayer().isFury;
    SetTrigger(fury ? Triggers().furyDestroy : Triggers().destroy);
}

void ObstaclePrefabData::HandleBasicDestroy() {
    if (soundEvent) soundEvent->HitWall(soundType);
    if (!ParticleController::PlayParticleAction.Empty())
        ParticleController::PlayParticleAction.Raise(ParticleType::WallDestroy, transform().position(),
                                                     transform().localRotation);
    PlayAnimationDestroy();
    isDestroyed_ = true;
    // One event is raised per coin, all from the wall's position; a count of 0 raises none.
    for (int i = 0; i < coinsToSpawn; ++i)
        if (!Observer::CoinSpawned.Empty()) Observer::CoinSpawned.Raise(transform().position());
    // An inactive wall is already unseen, so it needs no delayed hiding.
    if (gameObject()->activeInHierarchy()) StartCoroutine(HideAfterBurst());
}

engine::Routine ObstaclePrefabData::HideAfterBurst() {
    co_await engine::WaitForSeconds{2.f};
    SetTrigger(Triggers().init);
    SetRenderersEnabled(false);
    // SetConfig turns the renderers on again but does not activate the object, so reusing the wall
    // needs both.
    gameObject()->SetActive(false);
}

}  // namespace game
