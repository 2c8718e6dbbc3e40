/*
 * Runs the key's idle motion and its collection: enabling makes it collectable and starts the
 * endless tweens, disabling marks it collected and kills them.
 */
#include "game/levels/Key.h"

#include "engine/GameObject.h"
#include "game/core/Observer.h"
#include "game/levels/PickupIcons.h"
#include "tween/Tweens.h"

namespace game {

void Key::OnEnable() {
    transform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    StartIdleAnimation();
    isPickedUp_ = false;
}

void Key::OnDisable() {
    isPickedUp_ = true;
    rotSequence.Kill();
    shake.Kill();
}

void Key::StartIdleAnimation() {
    endRotationValue = glm::vec3(30.f, 360.f, -180.f);
    if (!keyMesh) return;
    rotSequence = tween::NewSequence(scene());
    rot = tween::LocalRotate(*keyMesh, endRotationValue, 1.5f, tween::RotateMode::FastBeyond360);
    rot.SetEase(tween::Ease::Linear);
    shake = tween::ShakePosition(*keyMesh, 2.f, glm::vec3(0.f, 0.2f, 0.f), 0, 0.f, false, false);
    shake.SetLoops(-1);
    rotSequence.Append(rot);
    rotSequence.SetLoops(-1);
}

// The event goes out before the flag is set, so a handler called from Raise still sees the key as
// uncollected. Hiding comes last.
void Key::PickUp() {
    Observer::KeyPickedUp.Raise(animationDuration);
    isPickedUp_ = true;
    PickupIcons::Show(transform().position(), LootType::Key);
    gameObject()->SetActive(false);
}

}  // namespace game
