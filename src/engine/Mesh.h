#pragma once
// Triangle mesh as plain data. Each submesh is a list of indices drawn with the material of
// the same slot of the renderer.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Bounds.h"

namespace engine {

class Mesh {
public:
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors;  // optional per-vertex tint
    std::vector<std::vector<std::uint32_t>> submeshes;
    /// Bumped by every change so renderers know to upload again.
    std::uint64_t revision = 0;

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    /// Flat normals from triangle faces where normals are missing.
    void RecalculateNormals();
    void Clear();
    std::size_t triangleCount() const;
    /// Appends another mesh's geometry (transformed) as the given submesh.
    void Append(const Mesh& other, const glm::mat4& m, std::size_t submesh = 0);

private:
    Bounds bounds_;
};

}  // namespace engine
