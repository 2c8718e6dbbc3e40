#pragma once
// Starts the social network's SDK when created and reports the app's activation; its overlay
// pauses the game while it hides it.
#include <memory>

#include "engine/Component.h"
#include "sdk/ISocialSdk.h"

namespace game {

class FaceBookInitializator : public engine::Component {
public:
    std::shared_ptr<sdk::ISocialSdk> socialSdk;  // authored

    void Awake() override;

    /// Initialisation finished: activation when it succeeded, a log line when not.
    void InitCallback();
    /// The overlay hid (false) or showed (true) the game.
    void OnHideUnity(bool isGameShown);
};

}  // namespace game
