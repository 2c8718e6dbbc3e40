#pragma once
#include <cstdint>

namespace game {

/// Kind of advertisement in a report; every video report carries `rewarded`.
enum class ADSType : std::int32_t {
    interstitial = 0,
    rewarded = 1,
};

const char* ToString(ADSType t);

}  // namespace game
