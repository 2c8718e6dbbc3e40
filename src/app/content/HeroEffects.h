#pragma once
// The dust clouds of broken walls and the scene's particle controller that plays them.
#include "app/GameContext.h"
#include "engine/PrefabRegistry.h"

namespace app::content {

inline constexpr const char* kDustCloudTemplate = "DustCloud";
inline constexpr const char* kDustCloudFuryTemplate = "DustCloudFury";

/// Registers the two dust cloud templates (a brown puff; a larger fiery one for fury).
void RegisterDustClouds(engine::PrefabRegistry& prefabs);

/// Builds the "Particles" object: a ParticleController with one cloud of each kind (once per
/// scene; a second call returns the first object).
engine::GameObject* ComposeParticles(GameContext& ctx);

}  // namespace app::content
