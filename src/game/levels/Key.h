#pragma once
// The level's key: placed above one wall, met by the distance to the hero's model. It turns
// and bobs while it waits on the road.
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Transform.h"
#include "game/levels/ICollectable.h"
#include "tween/Tween.h"

namespace game {

class Key : public engine::Component, public ICollectable {
public:
    engine::Transform* keyMesh = nullptr;  // authored: the visible key, a child of this object
    glm::vec3 endRotationValue{0.f};
    tween::Sequence rotSequence;
    tween::Tween rot;
    tween::Tween shake;
    float animationDuration = 2.f;
    float DistanceFromStart = 0.f;

    bool IsPickedUp() const override { return isPickedUp_; }
    /// Collected: KeyPickedUp raised, the icon flies, then hidden.
    void PickUp() override;

    void OnEnable() override;
    void OnDisable() override;

private:
    void StartIdleAnimation();

    // Counts as collected whenever the key is not on the road.
    bool isPickedUp_ = true;
};

}  // namespace game
