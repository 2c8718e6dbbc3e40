#pragma once
// Perspective camera looking along its transform's forward (+z).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    float aspect = 9.f / 16.f;  // width / height, set by the presenting form
    glm::vec4 backgroundColor{0.55f, 0.75f, 0.95f, 1.f};

    /// Kept until the camera's world position or rotation changes (compared bit for bit).
    glm::mat4 viewMatrix() const;
    /// Kept until one of the four parameters above changes (compared bit for bit).
    glm::mat4 projectionMatrix() const;
    /// (0,0) bottom-left to (1,1) top-right; z is the distance in front of the camera.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;

private:
    // Several pickups of one frame project through the same pose: the 4x4 inverse is made once.
    mutable bool viewKept_ = false;
    mutable glm::vec3 viewPosition_{0.f};
    mutable glm::quat viewRotation_{1.f, 0.f, 0.f, 0.f};
    mutable glm::mat4 view_{1.f};
    mutable bool projectionKept_ = false;
    mutable glm::vec4 projectionParameters_{0.f};  // field of view, aspect, near, far
    mutable glm::mat4 projection_{1.f};
};

}  // namespace engine
