#pragma once
// Vibration through the platform's vibrator. Vibrate is static so any part of the game can
// call it; it reaches the vibrator of the VibrationController enabled in the scene, and only
// where a vibrator exists: on Android and in a phone's browser. Whether the player wants it
// (Player::isVibrationcOn) is the caller's check.
#include <memory>

#include "engine/Application.h"
#include "engine/Component.h"
#include "sdk/IVibrator.h"

namespace game {

class VibrationController : public engine::Component {
public:
    std::shared_ptr<sdk::IVibrator> vibrator;          // authored
    const engine::Application* application = nullptr;  // authored; isAndroid and platform are read

    void OnEnable() override;
    void OnDisable() override;

    /// Vibrates for the given time on a platform with a vibrator; otherwise nothing.
    static void Vibrate(long long milliseconds);
    static bool isAndroid();
    /// Android, or the browser form ("web").
    static bool platformVibrates();

private:
    static inline VibrationController* active_ = nullptr;
};

}  // namespace game
