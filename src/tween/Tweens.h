#pragma once
// Factory functions: each makes a tween of one property, already playing in the scene of
// its target (from the next frame on, after any delay). The start value is read when the
// tween first plays. Every tween stops silently once its target is destroyed.
#include <functional>
#include <glm/glm.hpp>

#include "tween/Tween.h"

namespace engine {
class Component;
class Graphic;
class Image;
class RectTransform;
class Scene;
class Transform;
}  // namespace engine

namespace tween {

class TweenManager;

/// How a rotation tween reaches its target.
enum class RotateMode {
    Fast,           ///< the shortest way to the target orientation
    FastBeyond360,  ///< through the Euler angles given, whole turns included
};

/// The scene's tween driver (made on first use).
TweenManager& Manager(engine::Scene& scene);

/// World position, local position, local scale.
Tween Move(engine::Transform& t, glm::vec3 to, float duration);
Tween LocalMove(engine::Transform& t, glm::vec3 to, float duration);
Tween Scale(engine::Transform& t, glm::vec3 to, float duration);
/// World or local rotation to Euler angles (degrees).
Tween Rotate(engine::Transform& t, glm::vec3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(engine::Transform& t, glm::vec3 toEuler, float duration, RotateMode mode = RotateMode::Fast);

/// Anchored position of a UI element, both axes or one.
Tween AnchorPos(engine::RectTransform& r, glm::vec2 to, float duration);
Tween AnchorPosX(engine::RectTransform& r, float to, float duration);
Tween AnchorPosY(engine::RectTransform& r, float to, float duration);
Tween FillAmount(engine::Image& image, float to, float duration);
/// Colour (rgba) or alpha only, of an image or a text.
Tween Color(engine::Graphic& g, glm::vec4 to, float duration);
Tween Fade(engine::Graphic& g, float toAlpha, float duration);

/// Local move to `end` in `numJumps` hops of height `power` (arcs in y); lands exactly on end.
Tween LocalJump(engine::Transform& t, glm::vec3 end, float power, int numJumps, float duration);

/// Shakes of the local position / local rotation (Euler degrees) / anchored position around
/// the start value. `vibrato` is shakes per second (at least two steps are made),
/// `randomness` (0..180 degrees) how far each shake's direction may stray from the reverse
/// of the previous one, `snapping` rounds the offsets to whole units, `fadeOut` shrinks the
/// shakes towards the end. Every shake ends back on its start value. Linear by default.
Tween ShakePosition(engine::Transform& t, float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90.f,
                    bool snapping = false, bool fadeOut = true);
Tween ShakeRotation(engine::Transform& t, float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90.f,
                    bool fadeOut = true);
Tween ShakeAnchorPos(engine::RectTransform& r, float duration, glm::vec2 strength, int vibrato = 10,
                     float randomness = 90.f, bool snapping = false, bool fadeOut = true);

/// Any value through a getter and a setter (float, vec2, vec3 or vec4). Tie it to the
/// owner of the value with SetTarget so it stops when the owner goes.
Tween To(engine::Scene& scene, std::function<float()> getter, std::function<void(float)> setter, float to,
         float duration);
Tween To(engine::Scene& scene, std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 to,
         float duration);
Tween To(engine::Scene& scene, std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 to,
         float duration);
Tween To(engine::Scene& scene, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 to,
         float duration);
/// A float from `from` to `to`, handed to the setter.
Tween Value(engine::Scene& scene, float from, float to, float duration, std::function<void(float)> setter);

/// An empty sequence that waits for content.
Sequence NewSequence(engine::Scene& scene);

/// Kills the tweens of a transform (including jumps and shakes) or of a UI component;
/// with complete they jump to their end first. Returns how many.
int KillTweensOf(engine::Transform& t, bool complete = false);
int KillTweensOf(engine::Component& c, bool complete = false);

}  // namespace tween
