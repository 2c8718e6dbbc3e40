#pragma once
#include <glm/glm.hpp>
#include <string>

namespace engine {

/// Surface look as plain data; the renderer knows the shader kinds by name.
struct Material {
    std::string name;
    std::string shader = "lit";  // lit, unlit, fury (overlay), water
    glm::vec4 color{1.f};
    std::string texture;  // procedural texture name, empty for none
    glm::vec2 tiling{1.f};
    glm::vec2 offset{0.f};
    glm::vec4 emission{0.f};
};

}  // namespace engine
