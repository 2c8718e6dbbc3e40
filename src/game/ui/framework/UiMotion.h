#pragma once
// Screen motions of the panels (slides, fills, scales, fades), run as routines of the panel
// that asks for them, on scaled game time, with an optional completion callback. A panel
// component stays enabled for the whole scene, so its motions are never cut short by a hidden
// content object; a destroyed target ends its motion quietly.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game::motion {

enum class Ease { Linear, OutQuad };
/// The eased fraction for t in [0, 1].
float Evaluate(Ease ease, float t);

using Done = std::function<void()>;

/// A duration of 0 (or less) sets the end value at once and calls done before returning 0.
engine::RoutineId AnchoredX(engine::Component& owner, engine::Ref<engine::RectTransform> rt, float to, float duration,
                            Done done = {}, Ease ease = Ease::OutQuad);
engine::RoutineId AnchoredY(engine::Component& owner, engine::Ref<engine::RectTransform> rt, float to, float duration,
                            Done done = {}, Ease ease = Ease::OutQuad);
engine::RoutineId Fill(engine::Component& owner, engine::Ref<engine::Image> image, float to, float duration,
                       Done done = {}, Ease ease = Ease::OutQuad);
engine::RoutineId Scale(engine::Component& owner, engine::Ref<engine::GameObject> target, glm::vec3 to, float duration,
                        Done done = {}, Ease ease = Ease::OutQuad);
engine::RoutineId Color(engine::Component& owner, engine::Ref<engine::Graphic> graphic, glm::vec4 to, float duration,
                        Done done = {}, Ease ease = Ease::OutQuad);

/// Endless back-and-forth between the current value and `to`, one leg per `duration`.
engine::RoutineId ScaleYoyo(engine::Component& owner, engine::Ref<engine::GameObject> target, glm::vec3 to,
                            float duration, Ease ease = Ease::Linear);
engine::RoutineId ColorYoyo(engine::Component& owner, engine::Ref<engine::Graphic> graphic, glm::vec4 to,
                            float duration, Ease ease = Ease::Linear);

/// Stops a motion started by owner (0 is ignored); its callback does not run.
void Kill(engine::Component& owner, engine::RoutineId& id);

}  // namespace game::motion

namespace game::motion {
/// Spherical interpolation of two vectors: direction by angle, length linearly (t clamped).
glm::vec3 SlerpVector(const glm::vec3& a, const glm::vec3& b, float t);

/// A slerp for one motion, frame after frame. Two vectors that point the same way (their
/// cross product is exactly zero and their dot product not negative: uniform scales, turns
/// about one axis, a zero vector) have the straight line as their arc: a + (b - a) * t, with
/// no arc cosine. Others take Arc, which keeps the angle (and its sine) of the last cosine it
/// met: the same bits in give the same angle out.
class VectorSlerp {
public:
    glm::vec3 operator()(const glm::vec3& a, const glm::vec3& b, float t);
    /// SlerpVector's arc, always.
    glm::vec3 Arc(const glm::vec3& a, const glm::vec3& b, float t);

private:
    bool kept_ = false;
    bool sineKept_ = false;
    std::uint32_t dotBits_ = 0;
    float angle_ = 0.f;
    float sine_ = 0.f;
};
}  // namespace game::motion

namespace game::motion {
/// With reduce flashing on, a pulse keeps a fifth of its growth and a shake stands still:
/// the event still shows, without the jolt.
glm::vec3 CalmPulse(glm::vec3 peak, bool calm);
/// Offset and rotation of one shake, after its draws (drawn either way, so the random
/// sequence does not depend on the setting).
void CalmShake(glm::vec2& offset, glm::vec3& rotation, bool calm);
/// The random source of the display's flourishes (where a flying icon starts, how a counter
/// shakes): the motion driver's own sequence, never the scene's, so that a look (reduce
/// flashing, a pulse's last bits) cannot change what the levels hold.
engine::Random& Looks(engine::Component& owner);
}  // namespace game::motion
