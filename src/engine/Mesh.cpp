/*
 * Derives a mesh's box from its vertices and its smooth normals from its triangles, and merges
 * meshes. Append rebuilds the box itself; after editing vertices directly, the caller must run
 * RecalculateBounds, since bounds() returns the stored box.
 */
#include "engine/Mesh.h"

#include <limits>

namespace engine {

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds{};
        return;
    }
    glm::vec3 mn(std::numeric_limits<float>::max());
    glm::vec3 mx(-std::numeric_limits<float>::max());
    for (const auto& v : vertices) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    bounds_ = Bounds::FromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    // Each face adds its unnormalised cross product, twice the triangle's area long, so larger
    // faces weigh more in a shared vertex's normal.
    normals.assign(vertices.size(), glm::vec3(0.f));
    for (const auto& sm : submeshes) {
        for (std::size_t i = 0; i + 2 < sm.size(); i += 3) {
            const glm::vec3 a = vertices[sm[i]], b = vertices[sm[i + 1]], c = vertices[sm[i + 2]];
            // Left-handed, clockwise front faces: normal = (b - a) x (c - a).
            const glm::vec3 n = glm::cross(b - a, c - a);
            for (int k = 0; k < 3; ++k) normals[sm[i + k]] += n;
        }
    }
    for (auto& n : normals) {
        const float l = glm::length(n);
        // A vertex in no triangle has a zero sum and points up, which avoids dividing by zero.
        n = l > 0 ? n / l : glm::vec3(0, 1, 0);
    }
    ++revision;
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    submeshes.clear();
    bounds_ = Bounds{};
    ++revision;
}

std::size_t Mesh::triangleCount() const {
    std::size_t n = 0;
    for (const auto& s : submeshes) n += s.size() / 3;
    return n;
}

void Mesh::Append(const Mesh& o, const glm::mat4& m, std::size_t submesh) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scale.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    for (std::size_t i = 0; i < o.vertices.size(); ++i) {
        vertices.push_back(glm::vec3(m * glm::vec4(o.vertices[i], 1.f)));
        normals.push_back(i < o.normals.size() ? glm::normalize(nm * o.normals[i]) : glm::vec3(0, 1, 0));
        uv.push_back(i < o.uv.size() ? o.uv[i] : glm::vec2(0.f));
        if (!o.colors.empty() || !colors.empty()) {
            // The new vertex is already counted, hence the minus one: with 4 untinted vertices
            // before the first tinted one, this adds 4 whites to keep colors aligned.
            colors.resize(vertices.size() - 1, glm::vec4(1.f));
            colors.push_back(i < o.colors.size() ? o.colors[i] : glm::vec4(1.f));
        }
    }
    if (submeshes.size() <= submesh) submeshes.resize(submesh + 1);
    for (const auto& s : o.submeshes)
        for (auto idx : s) submeshes[submesh].push_back(base + idx);
    RecalculateBounds();
    ++revision;
}

}  // namespace engine
