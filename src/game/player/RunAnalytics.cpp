/*
 * Fills Metrica's start, finish and skip events from the profile as it stands at the call, so a
 * run must be reported before OpenNextLvl moves the profile to another level.
 */
#include "game/player/RunAnalytics.h"

#include "game/core/LevelType.h"
#include "game/profile/Player.h"
#include "game/profile/Saturate.h"
#include "game/services/Metrica.h"

namespace game {

namespace {
// Follows the current level: with bonusLVLFrequency 6, level 12 is bonus and 13 normal.
LevelType TypeOf(const Player& p) { return p.IsBonusLVL() ? LevelType::bonus : LevelType::normal; }
// The pass being played; the count of passes may stand at the int32 limit.
int Pass(const Player& p) { return SaturatingAdd(p.numberOfCompletePasses, 1); }
}  // namespace

// Level 3 in the world numbered 2 gives 43; numbers stay distinct between worlds only while a
// world has at most 20 levels.
int RunAnalytics::LevelNumber(const Player& p) { return p.playerCurrentLevel + 20 * static_cast<int>(p.worldType); }

void RunAnalytics::LevelStart(const Player& p) {
    Metrica::StartLevelEvent(LevelNumber(p), p.numberOfAllAttempt, Pass(p), TypeOf(p), p.worldType);
}

void RunAnalytics::LevelFinish(const Player& p, LevelResult result, float timePlayed, int progress) {
    // Attempts go out as stored but the pass is one above the completed count, so 0 completed
    // passes are reported as 1.
    Metrica::EndLevelEvent(LevelNumber(p), p.numberOfAllAttempt, Pass(p), result, static_cast<int>(timePlayed),
                           progress, TypeOf(p), p.worldType);
}

void RunAnalytics::LevelSkipped(const Player& p, float timePlayed, int progress) {
    Metrica::SkipLevelEvent(LevelNumber(p), p.numberOfAllAttempt, Pass(p), LevelResult::skipped,
                            static_cast<int>(timePlayed), progress, TypeOf(p), p.worldType);
}

}  // namespace game
