#pragma once
#include <cstdint>

namespace game {

/// How a hero or skin was obtained (analytics and the experience reset of AddHero).
enum class UnlockType : std::int32_t {
    starting = 0,
    random_ads = 1,
    specific_ads = 2,
    random_currency = 3,
    specific_currency = 4,
    random_achievement = 5,
    specific_achievement = 6,
};

}  // namespace game
