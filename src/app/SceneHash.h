#pragma once
#include <cstdint>

namespace engine {
class Scene;
}

namespace app {

/// FNV-1a over every live object's name, activity, world pose and (screen objects) rect
/// position and size, in creation order.
/// Two runs with the same seed and frame rate must give the same value.
std::uint64_t SceneHash(const engine::Scene& scene);

}  // namespace app
