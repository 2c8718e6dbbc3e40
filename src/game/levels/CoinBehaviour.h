#pragma once
// A coin on the road, met by road distance.
#include "engine/Component.h"
#include "game/levels/ICollectable.h"

namespace game {

class CoinBehaviour : public engine::Component, public ICollectable {
public:
    float DistanceFromStart = 0.f;
    bool IsUp = false;

    /// Placement: activates the coin, uncollected, at this road distance and height kind.
    void SetConfig(float distanceFromStart, bool isUp);

    bool IsPickedUp() const override { return isPickedUp_; }
    /// Collected: hidden, CoinPickUp raised.
    void PickUp() override;

private:
    bool isPickedUp_ = false;
};

}  // namespace game
