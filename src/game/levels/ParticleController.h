#pragma once
// Plays the dust cloud of a destroyed wall. One cloud of each kind exists, so a wall broken
// while a cloud still plays moves and restarts it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "game/levels/ParticleType.h"

namespace game {

class PlayerStorage;

class ParticleController : public engine::Component {
public:
    /// Raised by a wall when it bursts: the effect, the wall's world position and rotation.
    static inline engine::Event<ParticleType, glm::vec3, glm::quat> PlayParticleAction;

    PlayerStorage* playerStorageSO = nullptr;       // authored
    engine::Ref<engine::ParticleSystem> smoke;      // authored: a wall broken outside fury
    engine::Ref<engine::ParticleSystem> smokeFury;  // authored: a wall broken in fury
    float smokeOffsetY = 0.5f;

    void OnEnable() override;
    void OnDisable() override;

    void PlayParticle(ParticleType type, glm::vec3 position, glm::quat rotation);
};

}  // namespace game
