#pragma once
#include <cstdint>

namespace game {

/// Why the rate-us prompt was shown: first answer or a later retry.
enum class RateUsReason : std::int32_t { new_player = 0, after_pause_retry = 1 };

}  // namespace game
