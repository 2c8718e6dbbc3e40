#pragma once
// The hub's own handlers, wired where the scene is composed.

namespace game {
class Observer;
}

namespace app {

/// Subscribes the hub's handlers event by event in the hub's fixed order, after the handlers
/// components added when they were enabled (the hub calls it on RunGame).
void SubscribeHubHandlers(game::Observer& hub);

}  // namespace app
