#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

/// Something drawn on a canvas with a colour; a raycast target catches the pointer.
class Graphic : public Component {
public:
    glm::vec4 color{1.f};
    bool raycastTarget = true;
};

}  // namespace engine
