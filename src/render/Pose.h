#pragma once
// Poses computed at draw time from an animator's state. Nothing here writes to the scene:
// the renderer multiplies these into the matrices it draws with.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/Animator.h"

namespace render {

enum class Motion { Idle, Run, Jump, Punch, Win, Die, WallTrap, WallBurst, WallStand };

/// The motion an animator state name stands for (case does not matter; unknown names idle).
Motion MotionOfState(const std::string& state);

/// A change applied on top of a part's own local transform.
struct PartPose {
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};  // about the part's pivot (shoulder, hip)
    glm::vec3 offset{0.f};                   // in the parent's space
    glm::vec3 scale{1.f};
    bool identity() const;
};

/// Names of the hero parts that are posed: "ArmL", "ArmR", "LegL", "LegR", "Body", "Head".
bool IsHeroPart(const std::string& name);

/// Pose of one hero part (or of the model root, part "") for a motion at a time.
/// t is the normalised time of the state (loops count up past 1), seconds the state's time.
/// from is how high the motion before had lifted the root when it ended: a jump starts from
/// there (the run's bounce) and lets go of it as it rises, a punch lets go of it over its
/// blow, and the run's bounce is blended in from it.
PartPose HeroPose(const std::string& part, Motion motion, float t, float seconds, float from = 0.f);

/// Pose of one hero part for an animator as it stands, given the motions of its state and of
/// the state it left last.
PartPose HeroPose(const std::string& part, const engine::Animator& an, Motion motion, Motion previous);

/// A wall of one piece, once broken, is thrown along its forward axis at this speed (units
/// per second, above every hero's speed) and is gone after kBurstSeconds.
inline constexpr float kBurstSpeed = 18.f;
inline constexpr float kBurstSeconds = 0.35f;

/// Pose of a wall's piece: the root (index -1) or its direct child number i of n, for the
/// wall's motion. Traps shake, broken walls fly apart. The root's offset is in the wall's own
/// axes (z forward along the road).
PartPose WallPose(Motion motion, int index, int count, glm::vec3 pieceOffset, float seconds);

}  // namespace render
