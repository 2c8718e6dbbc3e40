#pragma once
#include <cstdint>

namespace game {

/// Where a rewarded video was asked for; named in every request and video report.
enum class PlacementType : std::int32_t {
    none = 0,
    rwd_x2_money = 2,
    rwd_x5_money = 3,
    rwd_add_money = 4,
    rwd_continue_after_broke = 5,
    rwd_get_new_hero = 6,
    rwd_get_new_skin = 7,
    rwd_bonus_level = 8,
    rwd_player_upgrade = 9,
    rwd_add_3_keys = 10,
    rwd_skip_level = 11,
};

/// The enumerator's name as spelled ("rwd_x2_money"); "none" for values not listed.
const char* ToString(PlacementType t);

}  // namespace game
