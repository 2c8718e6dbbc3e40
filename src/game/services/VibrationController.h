#pragma once
// Vibration through the platform's vibrator. Vibrate is static so any part of the game can
// call it; it reaches the vibrator of the VibrationController enabled in the scene, and only
// on Android, where a vibrator exists.
#include <memory>

#include "engine/Application.h"
#include "engine/Component.h"
#include "sdk/IVibrator.h"

namespace game {

class VibrationController : public engine::Component {
public:
    std::shared_ptr<sdk::IVibrator> vibrator;          // authored
    const engine::Application* application = nullptr;  // authored; isAndroid is read

    void OnEnable() override;
    void OnDisable() override;

    /// Vibrates for the given time when running on Android; otherwise nothing.
    static void Vibrate(long long milliseconds);
    static bool isAndroid();

private:
    static inline VibrationController* active_ = nullptr;
};

}  // namespace game
