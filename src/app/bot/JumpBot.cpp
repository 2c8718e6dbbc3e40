#include "app/bot/JumpBot.h"

#include <algorithm>

#include "app/SeedStreams.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameManager.h"
#include "game/levels/CurrentLevel.h"
#include "game/levels/ObstaclePrefabData.h"
#include "game/player/PathFollower.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerInteraction.h"
#include "game/profile/PlayerStorage.h"

namespace app::bot {

namespace {
// The model counts as in the air from this height on.
constexpr float kAirHeight = 0.5f;
// Tap this long before a raised arc's first contact zone.
constexpr float kArcLead = 0.05f;
}  // namespace

JumpBot::JumpBot(game::DependencyContainer& container, game::CurrentLevel& level, game::PlayerStorage& storage,
                 std::uint64_t seed, float missRate)
    : container_(container), level_(level), storage_(storage), random_(seed ^ kJumpBotStream), missRate_(missRate) {}

void JumpBot::AirWindow(float jumpHeight, float& from, float& to) {
    from = 1.f;
    to = 0.f;
    constexpr int kSamples = 2000;
    for (int i = 0; i <= kSamples; ++i) {
        const float t = static_cast<float>(i) / kSamples;
        if (game::PlayerAnimator::JumpArcHeight(t, jumpHeight) >= kAirHeight) {
            from = std::min(from, t);
            to = std::max(to, t);
        }
    }
    if (from > to) from = to = 0.5f;
}

void JumpBot::Reset() {
    plannedWall_ = -1;
    scanFrom_ = 0;
    plannedSkip_ = false;
}

void JumpBot::Tick() {
    if (game::GameManager::GameState != game::GameState::InGame) return;
    if (!Decide()) return;
    if (tap) {
        tap();
        ++taps_;
    } else if (game::PlayerAnimator* a = container_.PlayerAnimator.Get()) {
        a->JumpTrigger();
        ++taps_;
    }
}

bool JumpBot::Decide() {
    game::PlayerAnimator* animator = container_.PlayerAnimator.Get();
    game::PathFollower* follower = container_.PathFollower.Get();
    game::PlayerInteraction* interaction = container_.PlayerInteraction.Get();
    if (!animator || !follower || !interaction) return false;
    if (storage_.ConcretePlayer().isFury || animator->IsJump()) return false;
    const float v = follower->RunningSpeed();
    if (v <= 0.f) return false;
    const float d = follower->DistanceTravelled();
    if (animator->jumpHeight != airHeight_) {
        airHeight_ = animator->jumpHeight;
        AirWindow(airHeight_, air0_, air1_);
    }
    const float airCentre = animator->jumpDuration * (air0_ + air1_) * 0.5f;

    const auto& walls = level_.obstacles;
    // Gone, broken, passed and low walls stay so for the rest of a run (its distance only
    // grows), so the look-ahead starts after the leading run of them; a new run or level
    // (the distance back, another wall list) starts over.
    if (d < scanDistance_ || walls.data() != scanWalls_ || walls.size() != scanCount_) scanFrom_ = 0;
    scanDistance_ = d;
    scanWalls_ = walls.data();
    scanCount_ = walls.size();
    bool leading = true;
    auto skip = [&](std::size_t i) {
        if (leading) scanFrom_ = i + 1;
    };
    for (std::size_t i = std::max(scanFrom_, static_cast<std::size_t>(std::max(0, interaction->wallIndex)));
         i < walls.size(); ++i) {
        const game::ObstacleDTO& o = walls[i];
        const game::ObstaclePrefabData* wall = o.obstacle.Get();
        if (!wall || wall->IsDestroyed()) {
            skip(i);
            continue;
        }
        const float zoneStart = o.distanceFromStart + wall->DistanceToDie();
        const float zoneEnd = o.distanceFromStart + 0.1f;
        if (d > zoneEnd) {
            skip(i);
            continue;
        }
        bool due = false;
        if (o.walltype == game::WallType::Undestroyable) {
            // Centre the air time on the contact zone.
            const float toCentre = ((zoneStart + zoneEnd) * 0.5f - d) / v;
            due = toCentre <= airCentre;
        } else if (wall->IsUp()) {
            due = (zoneStart - d) / v <= kArcLead;
        } else {
            skip(i);
            continue;  // a low wall is punched or run through on the ground
        }
        leading = false;
        if (!due) return false;
        const int index = static_cast<int>(i);
        if (plannedWall_ != index) {
            plannedWall_ = index;
            plannedSkip_ = missRate_ > 0.f && random_.value() < missRate_;
            if (plannedSkip_) ++skipped_;
        }
        return !plannedSkip_;
    }
    return false;
}

}  // namespace app::bot
