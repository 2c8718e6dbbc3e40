#pragma once
// Perspective camera looking along its transform's forward (+z).
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    float aspect = 9.f / 16.f;  // width / height, set by the presenting form
    glm::vec4 backgroundColor{0.55f, 0.75f, 0.95f, 1.f};

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    /// (0,0) bottom-left to (1,1) top-right; z is the distance in front of the camera.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
};

}  // namespace engine
