#pragma once

namespace game {

/// A pickup on the road.
class ICollectable {
public:
    virtual ~ICollectable() = default;
    virtual bool IsPickedUp() const = 0;
    virtual void PickUp() = 0;
};

}  // namespace game
