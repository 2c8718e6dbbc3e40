/*
 * Turns a sampled path into a box-shaped band held by a separate scene object. CreateRoadMesh
 * first makes sure that the holder and renderer exist, then writes a left and a right vertex per
 * path point for each of four faces, and finally the triangle indices. The mesh object is created
 * once and refilled, so the renderer keeps pointing at the same one. Vertices are taken straight
 * from the path, which is why the holder must stay at identity.
 */
#include "path/RoadMeshCreator.h"

#include "engine/MeshRenderer.h"
#include "engine/Scene.h"

namespace path {

void RoadMeshCreator::EnsureHolder() {
    if (!holder_) {
        holder_ = scene().CreateGameObject(kHolderName);
        mesh_->name = kHolderName;
    }
    engine::Transform& t = holder_->transform();
    // Unparented and reset on every build, since any parent or offset would shift the road away
    // from its path.
    t.SetParent(nullptr, false);
    t.localPosition = glm::vec3(0.f);
    t.localRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
    t.localScale = glm::vec3(1.f);
    auto* renderer = holder_->GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = holder_->AddComponent<engine::MeshRenderer>();
    renderer->mesh = mesh_;
    // Texture v runs from 0 to 1 over the whole road, so tiling it by textureTiling gives the
    // number of repeats. This writes to the shared material itself.
    if (roadMaterial) roadMaterial->tiling = glm::vec2(1.f, textureTiling);
    renderer->materials = {roadMaterial, undersideMaterial};
}

void RoadMeshCreator::CreateRoadMesh() {
    EnsureHolder();
    engine::Mesh& m = *mesh_;
    // Fewer than two points form no quad, and n - 1 below would wrap around for n = 0.
    if (!roadPath || roadPath->path().NumPoints() < 2) {
        m.Clear();
        return;
    }
    const VertexPath& vp = roadPath->path();
    const auto n = static_cast<std::uint32_t>(vp.NumPoints());
    const glm::vec3 up(0, 1, 0);
    const float len = vp.length();

    // Four faces, each with its own vertices so every face keeps a flat normal:
    // top [0, 2n), bottom [2n, 4n), left side [4n, 6n), right side [6n, 8n).
    m.vertices.resize(8 * n);
    m.normals.resize(8 * n);
    m.uv.resize(8 * n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const glm::vec3 p = vp.vertices()[i];
        // A path heading along +z has its right side at +x.
        glm::vec3 right = glm::cross(up, vp.tangents()[i]);
        const float rl = glm::length(right);
        right = rl > 1e-6f ? right / rl : glm::vec3(1, 0, 0);
        const glm::vec3 l = p - right * roadWidth, r = p + right * roadWidth;
        const glm::vec3 lb = l - up * thickness, rb = r - up * thickness;
        const float v = len > 0.f ? vp.distances()[i] / len : 0.f;
        auto set = [&](std::uint32_t face, const glm::vec3& a, const glm::vec3& b, const glm::vec3& nrm) {
            // With n = 3, the left side (face 2) at point 1 starts at 2 * 2 * 3 + 2 = 14, inside
            // its range [12, 18).
            const std::uint32_t k = face * 2 * n + 2 * i;
            m.vertices[k] = a;
            m.vertices[k + 1] = b;
            m.normals[k] = m.normals[k + 1] = nrm;
            m.uv[k] = glm::vec2(0.f, v);
            m.uv[k + 1] = glm::vec2(1.f, v);
        };
        set(0, l, r, up);
        set(1, lb, rb, -up);
        set(2, l, lb, -right);
        set(3, r, rb, right);
    }

    m.colors.clear();
    // The index lists depend on the vertex count alone: a road of the same count keeps them.
    const std::size_t quads = n - 1;
    // Three path points make 2 quads: 12 indices for the top and 36 for the other three faces
    // together.
    if (m.submeshes.size() != 2 || m.submeshes[0].size() != 6 * quads || m.submeshes[1].size() != 18 * quads) {
        // Front faces are clockwise seen from outside (normal = (b - a) x (c - a)).
        m.submeshes.resize(2);
        auto& top = m.submeshes[0];
        auto& under = m.submeshes[1];
        top.resize(6 * quads);
        under.resize(18 * quads);
        std::uint32_t* t = top.data();
        std::uint32_t* u = under.data();
        const std::uint32_t o1 = 2 * n, o2 = 4 * n, o3 = 6 * n;
        for (std::uint32_t i = 0; i + 1 < n; ++i) {
            // a and b are the vertex pair at point i, c and d the pair at the next point. The
            // corner order differs between faces so that each one is wound to face outwards.
            const std::uint32_t a = 2 * i, b = 2 * i + 1, c = 2 * (i + 1), d = 2 * (i + 1) + 1;
            for (std::uint32_t k : {a, c, b, b, c, d}) *t++ = k;
            for (std::uint32_t k : {o1 + a, o1 + b, o1 + c, o1 + b, o1 + d, o1 + c}) *u++ = k;
            for (std::uint32_t k : {o2 + a, o2 + b, o2 + c, o2 + c, o2 + b, o2 + d}) *u++ = k;
            for (std::uint32_t k : {o3 + a, o3 + c, o3 + b, o3 + c, o3 + d, o3 + b}) *u++ = k;
        }
    }
    m.RecalculateBounds();
    // Raised last, so a new revision number stands for finished vertices, indices and bounds.
    ++m.revision;
}

void RoadMeshCreator::ClearRoadMesh() { mesh_->Clear(); }

}  // namespace path
