/*
 * Reads and writes the display and speed choices straight through prefs, each under its own key,
 * so a change needs no SavePlayer and a missing store leaves the getters on their defaults.
 */
#include "game/profile/PlayerStorage.h"

namespace game {

bool PlayerStorage::ReduceFlashing() const {
    const std::string stored = prefs ? prefs->GetString(reduceFlashingKey) : std::string();
    if (stored == "1") return true;
    if (stored == "0") return false;
    return systemPrefersReducedMotion;
}

void PlayerStorage::SetReduceFlashing(bool on) {
    if (prefs) prefs->SetString(reduceFlashingKey, on ? "1" : "0");
}

int PlayerStorage::GameSpeed() const {
    const std::string stored = prefs ? prefs->GetString(gameSpeedKey) : std::string();
    // Compares text, not numbers: "85" gives 85, while "085" or "90" falls through to 100.
    for (int percent : kGameSpeeds)
        if (stored == std::to_string(percent)) return percent;
    return kGameSpeeds[0];
}

bool PlayerStorage::SetGameSpeed(int percent) {
    // Only listed percentages are written, so GameSpeed can match the text when it reads it back.
    for (int choice : kGameSpeeds)
        if (percent == choice) {
            if (prefs) prefs->SetString(gameSpeedKey, std::to_string(percent));
            return true;
        }
    return false;
}

bool PlayerStorage::LargerText() const { return prefs && prefs->GetString(largerTextKey) == "1"; }

void PlayerStorage::SetLargerText(bool on) {
    if (prefs) prefs->SetString(largerTextKey, on ? "1" : "0");
}

bool PlayerStorage::Fullscreen() const { return prefs && prefs->GetString(fullscreenKey) == "1"; }

void PlayerStorage::SetFullscreen(bool on) {
    if (prefs) prefs->SetString(fullscreenKey, on ? "1" : "0");
}

}  // namespace game
