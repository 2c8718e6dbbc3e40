/*
 * Builds the view and projection matrices and maps world points to the viewport through them. Each
 * matrix is cached beside the inputs it was made from and rebuilt when those differ, so callers
 * need not announce a change.
 */
#include "engine/Camera.h"

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Math.h"

namespace engine {

namespace {
// Bits, not values: a -0 is not taken for a +0, and a NaN never matches itself.
template <class V>
bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}
}  // namespace

glm::mat4 Camera::viewMatrix() const {
    const glm::vec3 position = transform().position();
    const glm::quat rotation = transform().rotation();
    if (!viewKept_ || !SameBits(position, viewPosition_) || !SameBits(rotation, viewRotation_)) {
        // World -> camera with +z forward (left-handed view space).
        const glm::mat4 world = glm::translate(glm::mat4(1.f), position) * glm::mat4_cast(rotation);
        view_ = glm::inverse(world);
        viewPosition_ = position;
        viewRotation_ = rotation;
        viewKept_ = true;
    }
    return view_;
}

glm::mat4 Camera::projectionMatrix() const {
    const glm::vec4 parameters(fieldOfView, aspect, nearClipPlane, farClipPlane);
    if (!projectionKept_ || !SameBits(parameters, projectionParameters_)) {
        projection_ = math::PerspectiveLH(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
        projectionParameters_ = parameters;
        projectionKept_ = true;
    }
    return projection_;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 v = viewMatrix() * glm::vec4(world, 1.f);
    const glm::vec4 c = projectionMatrix() * v;
    // A point with w of zero has no projection; the centre of the view is returned instead of
    // dividing by zero.
    if (c.w == 0.f) return glm::vec3(0.5f, 0.5f, v.z);
    const glm::vec3 ndc = glm::vec3(c) / c.w;
    // Maps -1..1 to 0..1, so -1 gives 0 and 0 gives 0.5. The z comes from view space and is
    // negative behind the camera.
    return glm::vec3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, v.z);
}

}  // namespace engine
