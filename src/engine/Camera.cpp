#include "engine/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Math.h"

namespace engine {

glm::mat4 Camera::viewMatrix() const {
    // World -> camera with +z forward (left-handed view space).
    const glm::mat4 world =
        glm::translate(glm::mat4(1.f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix() const {
    return math::PerspectiveLH(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 v = viewMatrix() * glm::vec4(world, 1.f);
    const glm::vec4 c = projectionMatrix() * v;
    if (c.w == 0.f) return glm::vec3(0.5f, 0.5f, v.z);
    const glm::vec3 ndc = glm::vec3(c) / c.w;
    return glm::vec3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, v.z);
}

}  // namespace engine
