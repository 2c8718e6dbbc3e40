/*
 * Computes a task's target and reward from its level and records its progress. Each growing amount
 * starts from a base in GameBaseParameters, is multiplied once per level by Grow and, except for
 * the ViewingAds target, cut to a multiple of the rounder. Neither amount is stored, so changed
 * parameters take effect on tasks already under way. Execute only adds progress and raises the
 * event; completion is worked out when IsComplete is asked.
 */
#include "game/profile/PlayerTask.h"

#include "game/core/GameBaseParameters.h"
#include "game/profile/Saturate.h"

namespace game {

namespace {

// base multiplied `times` times by factor in single precision, truncated. The loop ends
// early once the value leaves the int32 range or stops changing, so a huge stored level
// costs no long loop and gives the same result.
std::int32_t Grow(std::int32_t base, float factor, std::int32_t times) {
    float a = static_cast<float>(base);
    for (std::int32_t i = 0; i < times; ++i) {
        const float next = a * factor;
        // A factor of 1 or a base of 0 ends here in the first round.
        if (next == a) break;
        a = next;
        // Written as a negation so that NaN, which fails both comparisons, also stops the loop;
        // TruncateToInt32 then clamps or zeroes the value.
        if (!(a < 2147483648.f && a > -2147483648.f)) break;
    }
    return TruncateToInt32(a);
}

// Integer division drops the remainder: 225 with rounder 10 gives 220. A rounder of 0 or less
// means no rounding and avoids dividing by zero.
std::int32_t RoundDown(std::int32_t v, std::int32_t rounder) {
    if (rounder <= 0) return v;
    return v / rounder * rounder;
}

}  // namespace

void PlayerTask::Execute(std::int32_t count) {
    taskProgress = SaturatingAdd(taskProgress, count);
    TaskProgressAction.Raise();
}

// For example, base 100, multiplier 1.5 and level 2 grow to 225, which rounder 10 cuts to 220.
std::int32_t PlayerTask::CountToComplete(const GameBaseParameters& p) const {
    switch (taskType) {
        case game::TaskType::Collect:
            return RoundDown(Grow(p.collectBase, p.collectMultiplier, taskLevel), p.rounder);
        case game::TaskType::Destroy:
            return RoundDown(Grow(p.destroyBase, p.destroyMultiplier, taskLevel), p.rounder);
        case game::TaskType::GetHero:
            return 1;
        case game::TaskType::ViewingAds:
            // Left unrounded, since a small count such as 3 with rounder 10 would become 0.
            return Grow(p.viewADSBase, p.viewADStMultiplier, taskLevel);
        case game::TaskType::None:
            break;
    }
    return 0;
}

bool PlayerTask::IsComplete(const GameBaseParameters& p) const { return taskProgress >= CountToComplete(p); }

std::int32_t PlayerTask::CalculateReward(const GameBaseParameters& p) const {
    std::int32_t raw = 0;
    switch (taskType) {
        case game::TaskType::Collect:
            raw = Grow(p.collectBaseReward, p.collectRewardMultiplier, taskLevel);
            break;
        case game::TaskType::Destroy:
            raw = Grow(p.destroyBaseReward, p.destroyRewardMultiplier, taskLevel);
            break;
        case game::TaskType::GetHero:
            raw = Grow(p.getHeroBaseReward, p.getHeroRewardMultiplier, taskLevel);
            break;
        case game::TaskType::ViewingAds:
            raw = Grow(p.viewADSBaseReward, p.viewADStRewardMultiplier, taskLevel);
            break;
        case game::TaskType::None:
            return 0;
    }
    return RoundDown(raw, p.rounder);
}

}  // namespace game
