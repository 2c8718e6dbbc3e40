/*
 * Gives the names under which the video events report placement, result and ad type. The functions
 * return string literals, so the pointers stay valid and the caller must not free them.
 */
#include "game/services/ADSResult.h"
#include "game/services/ADSType.h"
#include "game/services/PlacementType.h"

namespace game {

// The enum has no value 1, so a table indexed by value would need a gap; here 1 matches no case
// and reaches the last return.
const char* ToString(PlacementType t) {
    switch (t) {
        case PlacementType::none:
            return "none";
        case PlacementType::rwd_x2_money:
            return "rwd_x2_money";
        case PlacementType::rwd_x5_money:
            return "rwd_x5_money";
        case PlacementType::rwd_add_money:
            return "rwd_add_money";
        case PlacementType::rwd_continue_after_broke:
            return "rwd_continue_after_broke";
        case PlacementType::rwd_get_new_hero:
            return "rwd_get_new_hero";
        case PlacementType::rwd_get_new_skin:
            return "rwd_get_new_skin";
        case PlacementType::rwd_bonus_level:
            return "rwd_bonus_level";
        case PlacementType::rwd_player_upgrade:
            return "rwd_player_upgrade";
        case PlacementType::rwd_add_3_keys:
            return "rwd_add_3_keys";
        case PlacementType::rwd_skip_level:
            return "rwd_skip_level";
    }
    return "none";
}

// A value that matches no case is named "success", so a new ADSResult needs its own case or its
// reports read as successes.
const char* ToString(ADSResult r) {
    switch (r) {
        case ADSResult::success:
            return "success";
        case ADSResult::not_available:
            return "not_available";
        case ADSResult::too_early:
            return "too_early";
        case ADSResult::canceled:
            return "canceled";
        case ADSResult::watched:
            return "watched";
        case ADSResult::clicked:
            return "clicked";
        case ADSResult::start:
            return "start";
    }
    return "success";
}

// Anything but interstitial is named "rewarded", including a value added later.
const char* ToString(ADSType t) { return t == ADSType::interstitial ? "interstitial" : "rewarded"; }

}  // namespace game
