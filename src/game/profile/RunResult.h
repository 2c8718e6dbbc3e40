#pragma once
// The result of a run as the profile pays it. The result screen reads the level and hands it
// over as a LevelOutcome, so the profile's rules need no level code; PlayerStorage holds the
// RunResult of the last run and pays each part of it once.
#include <cstdint>

#include "game/profile/CurrencyType.h"

namespace game {

/// What the level just ended adds to the result besides the run's coins.
struct LevelOutcome {
    bool bonus = false;        // a bonus level: the video multiplies the hard coins
    bool keyPicked = false;    // the level's key was picked up in the run
    std::int32_t levelId = 0;  // recorded as taken with its key

    bool operator==(const LevelOutcome&) const = default;
};

/// The last run's result and what of it has been paid.
struct RunResult {
    bool win = false;  // paid as a win (a skipped loss becomes one)
    LevelOutcome level;
    /// The run's coins as the result shows them: the level's coins when it opened, times the
    /// video's multiplier once that paid.
    std::int32_t soft = 0;
    bool banked = false;
    bool multiplied = false;

    bool operator==(const RunResult&) const = default;
};

/// What the result's video offers: amount = multiplier x the coins it multiplies.
struct RewardOffer {
    std::int32_t amount = 0;
    std::int32_t multiplier = 0;
    CurrencyType currency = CurrencyType::None;

    bool operator==(const RewardOffer&) const = default;
};

}  // namespace game
