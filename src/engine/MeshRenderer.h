#pragma once
// Draws a mesh with one material per submesh. Material slots may be empty (drawn as nothing).
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;

    /// Bounds of the mesh in world space (axis-aligned around the transformed box).
    Bounds worldBounds() const;
};

}  // namespace engine
