#pragma once
#include <cstdint>

namespace game {

/// Particle effects the scene plays on request.
enum class ParticleType : std::int32_t { WallDestroy = 0 };

}  // namespace game
