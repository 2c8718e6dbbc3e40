#pragma once
// The bot's decisions during a run: when to tap jump. It looks ahead along the current
// level's walls and taps through the same entry point as the in-game display's jump area,
// so the hero is in the air over every trap's contact zone and jumping through every raised
// arc. With a miss rate it leaves that share of its planned jumps out.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/Random.h"

namespace game {
class DependencyContainer;
class CurrentLevel;
class PlayerStorage;
}  // namespace game

namespace app::bot {

class JumpBot {
public:
    JumpBot(game::DependencyContainer& container, game::CurrentLevel& level, game::PlayerStorage& storage,
            std::uint64_t seed, float missRate);

    /// One look at the run; called once per frame before the physics steps.
    void Tick();
    /// Forgets the plans of the last run (a new run starts).
    void Reset();

    /// How a jump is tapped; empty calls the animator's jump entry point directly.
    std::function<void()> tap;

    int taps() const { return taps_; }
    int skipped() const { return skipped_; }

    /// Fractions of the jump's time during which the model is at or above the air height.
    static void AirWindow(float jumpHeight, float& from, float& to);

private:
    bool Decide();

    game::DependencyContainer& container_;
    game::CurrentLevel& level_;
    game::PlayerStorage& storage_;
    engine::Random random_;
    float missRate_;
    // The air window of the last jump height seen (it changes only with the model).
    float airHeight_ = -1.f;
    float air0_ = 0.f, air1_ = 1.f;
    // Where the look-ahead starts, and what it was worked out for.
    std::size_t scanFrom_ = 0;
    float scanDistance_ = 0.f;
    const void* scanWalls_ = nullptr;
    std::size_t scanCount_ = 0;
    int plannedWall_ = -1;  // the wall index the last decision was made for
    bool plannedSkip_ = false;
    int taps_ = 0;
    int skipped_ = 0;
};

}  // namespace app::bot
