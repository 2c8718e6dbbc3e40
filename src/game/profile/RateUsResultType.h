#pragma once
#include <cstdint>

namespace game {

/// The answer to the rate-us prompt; the numbers are reported as they are.
enum class RateUsResultType : std::int32_t { Close = 0, NoRate = 1, Rate = 5 };

}  // namespace game
