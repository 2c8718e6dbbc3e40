/*
 * Passes a vibration request to the enabled component's vibrator once the platform check succeeds,
 * and swallows whatever the vibrator throws.
 */
#include "game/services/VibrationController.h"

namespace game {

void VibrationController::OnEnable() { active_ = this; }

void VibrationController::OnDisable() {
    if (active_ == this) active_ = nullptr;
}

bool VibrationController::isAndroid() { return active_ && active_->application && active_->application->isAndroid; }

bool VibrationController::platformVibrates() {
    return isAndroid() || (active_ && active_->application && active_->application->platform == "web");
}

void VibrationController::Vibrate(long long milliseconds) {
    // platformVibrates() is true only while active_ is set, so it must stay first in this test.
    if (!platformVibrates() || !active_->vibrator) return;
    try {
        active_->vibrator->Vibrate(milliseconds);
    } catch (...) {
    }
}

}  // namespace game
