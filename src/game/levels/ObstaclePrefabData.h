#pragma once
// A placed wall: its kind's distances and sounds, its trap and burst reactions.
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/MeshRenderer.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/audio/SoundType.h"
#include "game/levels/Obstacle.h"
#include "game/levels/WallType.h"

namespace game {

class PlayerStorage;
class SoundEvent;

class ObstaclePrefabData : public engine::Component {
public:
    game::WallType wallType = game::WallType::Destroyable;  // authored per template
    int coinsToSpawn = 3;
    std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;  // authored
    PlayerStorage* playerStorage = nullptr;                        // authored
    SoundEvent* soundEvent = nullptr;                              // authored
    engine::Ref<engine::Animator> animator;                        // authored
    SoundType triggeredSound = SoundType::MainMelody;
    SoundType soundType = SoundType::WallDestroy;

    static inline const std::string wallInitTrigger = "WallInit";
    static inline const std::string wallFuryDestroyTrigger = "FuryWallDestroy";
    static inline const std::string wallDestroyTrigger = "WallDestroy";
    static inline const std::string fireTrapTrigger = "WallTrigger";

    game::WallType WallType() const { return wallType; }
    bool IsDestroyed() const { return isDestroyed_; }
    bool IsTriggered() const { return isTriggered_; }
    bool IsUp() const { return isUp_; }
    float DistanceToDie() const { return distanceToDie_; }
    float DistanceToTriggerTrap() const { return distanceToTriggerTrap_; }
    float DistanceToTriggerPunch() const { return distanceToTriggerPunch_; }

    /// Back to standing and visible with the kind's distances and sounds.
    void SetConfig(const Obstacle& obstacle, bool isUp);
    /// The hero came close to this trap: its sound (unless silent) and animation.
    void TriggerTrap();
    /// The wall bursts: sound, dust, destroy animation, flying coins, hidden 2 s later.
    void HandleBasicDestroy();
    /// The burst animation of fury or of an ordinary hit.
    void PlayAnimationDestroy();

private:
    engine::Routine HideAfterBurst();
    void SetTrigger(int id);
    void SetRenderersEnabled(bool on);

    bool isDestroyed_ = false;
    bool isTriggered_ = false;
    bool isUp_ = false;
    float distanceToDie_ = 0.f;
    float distanceToTriggerTrap_ = 0.f;
    float distanceToTriggerPunch_ = 0.f;
};

}  // namespace game
