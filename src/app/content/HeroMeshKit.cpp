/*
 * Appends primitive solids as loose triangles to one growing mesh, then copies them out grouped by
 * material. The shape methods work out corner points and pass them, with a point inside the solid,
 * to Tri or FlatTri, which settle the winding; shapes therefore need not list corners in any
 * particular order. vertexSlot_ grows in step with the vertices and lets Finish shade them after
 * slots have been merged. Finish leaves the builder unchanged, so it can be called again with
 * another slot count.
 */
#include "app/content/HeroMeshKit.h"

#include <algorithm>
#include <cmath>

#include "engine/Math.h"
#include "engine/Transform.h"

namespace app::content::hero {

using engine::math::Cos;
using engine::math::Sin;

namespace {
constexpr float kPi = 3.14159265358979f;
}

void PartMesh::Tri(Slot slot, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside, glm::vec3 na, glm::vec3 nb,
                   glm::vec3 nc) {
    // Front faces follow the engine's rule (normal = (b - a) x (c - a)); turn any triangle
    // whose normal points inwards.
    const glm::vec3 n = glm::cross(b - a, c - a);
    // The vector from the inside point to the triangle's centre points outwards, so a negative dot
    // product means the winding is reversed. Swapping b and c reverses it, and their normals must
    // move with them.
    if (glm::dot(n, (a + b + c) / 3.f - inside) < 0) {
        std::swap(b, c);
        std::swap(nb, nc);
    }
    // Sized on the first triangle, so a part with nothing in it has no submeshes here, which
    // Finish tolerates.
    if (mesh_.submeshes.size() < kSlotCount) mesh_.submeshes.resize(kSlotCount);
    // Triangles don't share vertices: each adds three of its own, so neighbours can differ in
    // normal and slot. The second triangle of a mesh starts at index 3.
    const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    const glm::vec3 vs[3] = {a, b, c};
    const glm::vec3 ns[3] = {na, nb, nc};
    for (int i = 0; i < 3; ++i) {
        mesh_.vertices.push_back(vs[i]);
        mesh_.normals.push_back(glm::length(ns[i]) > 0 ? glm::normalize(ns[i]) : glm::vec3(0, 1, 0));
        mesh_.uv.emplace_back(vs[i].x + vs[i].z, vs[i].y);
        mesh_.submeshes[slot].push_back(base + static_cast<std::uint32_t>(i));
        vertexSlot_.push_back(slot);
    }
}

void PartMesh::FlatTri(Slot slot, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside) {
    // The normal is turned outwards here because Tri reorders corners but leaves the direction of
    // given normals alone. With three equal normals its swap changes nothing in the shading.
    glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, (a + b + c) / 3.f - inside) < 0) n = -n;
    Tri(slot, a, b, c, inside, n, n, n);
}

void PartMesh::Box(Slot slot, glm::vec3 c, glm::vec3 s, glm::vec3 euler) {
    const glm::quat q = engine::Transform::FromEuler(euler);
    const glm::vec3 h = s * 0.5f;
    glm::vec3 p[8];
    // The bits of the corner index choose the sign on x, y and z: corner 5 (binary 101) is +x, -y,
    // +z. The face table below walks around each side in this numbering.
    for (int i = 0; i < 8; ++i)
        p[i] = c + q * glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        FlatTri(slot, p[f[0]], p[f[1]], p[f[2]], c);
        FlatTri(slot, p[f[0]], p[f[2]], p[f[3]], c);
    }
}

void PartMesh::Ball(Slot slot, glm::vec3 c, glm::vec3 r, int rings, int segments) {
    // Unit sphere point: i runs from the +y pole down to the -y pole, j around the y axis.
    auto at = [&](int i, int j) {
        const float th = kPi * static_cast<float>(i) / static_cast<float>(rings);
        const float ph = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
        return glm::vec3(Sin(th) * Cos(ph), Cos(th), Sin(th) * Sin(ph));
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const glm::vec3 u[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            glm::vec3 v[4], n[4];
            for (int k = 0; k < 4; ++k) {
                v[k] = c + u[k] * r;
                // Dividing by the radii tilts the normal towards the flatter side. With r = (2, 1,
                // 1) and u = (0.71, 0.71, 0) the point lies at (1.41, 0.71, 0) but the normal
                // leans to y as (0.35, 0.71, 0). No radius may be zero.
                n[k] = u[k] / r;  // ellipsoid normal
            }
            if (i != 0) Tri(slot, v[0], v[1], v[2], c, n[0], n[1], n[2]);
            if (i != rings - 1) Tri(slot, v[0], v[2], v[3], c, n[0], n[2], n[3]);
        }
}

void PartMesh::Limb(Slot slot, glm::vec3 a, glm::vec3 b, float ra, float rb, int sides) {
    // a and b must differ, as a zero axis can't be normalized. The helper switches to x for
    // near-vertical limbs, since a cross product with a parallel vector would vanish.
    const glm::vec3 axis = glm::normalize(b - a);
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(axis, helper));
    const glm::vec3 w = glm::cross(axis, u);
    const glm::vec3 mid = (a + b) * 0.5f;
    for (int k = 0; k < sides; ++k) {
        const float t0 = 2 * kPi * static_cast<float>(k) / static_cast<float>(sides);
        const float t1 = 2 * kPi * static_cast<float>(k + 1) / static_cast<float>(sides);
        const glm::vec3 d0 = u * Cos(t0) + w * Sin(t0);
        const glm::vec3 d1 = u * Cos(t1) + w * Sin(t1);
        const glm::vec3 a0 = a + d0 * ra, a1 = a + d1 * ra, b0 = b + d0 * rb, b1 = b + d1 * rb;
        // The side quad is tested against the axis point level with it, so thin limbs keep
        // their faces outwards.
        Tri(slot, a0, b0, b1, mid, d0, d0, d1);
        Tri(slot, a0, b1, a1, mid, d0, d1, d1);
        FlatTri(slot, a, a0, a1, a + axis * 0.001f);
        FlatTri(slot, b, b0, b1, b - axis * 0.001f);
    }
    // Rounded ends hide the seams at the joints.
    Ball(slot, a, glm::vec3(ra), 4, sides);
    Ball(slot, b, glm::vec3(rb), 4, sides);
}

void PartMesh::Spike(Slot slot, glm::vec3 c, float w, glm::vec3 tip) {
    const glm::vec3 axis = glm::normalize(tip - c);
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(axis, helper)) * w;
    const glm::vec3 v = glm::normalize(glm::cross(axis, u)) * w;
    const glm::vec3 base[4] = {c + u, c + v, c - u, c - v};
    // A quarter of the way up is the centroid of a pyramid, well inside both the base and the
    // sides. The base corners lie at distance w from c, so w is half the base's diagonal.
    const glm::vec3 inside = c + (tip - c) * 0.25f;
    for (int k = 0; k < 4; ++k) FlatTri(slot, base[k], base[(k + 1) % 4], tip, inside);
    FlatTri(slot, base[0], base[1], base[2], inside);
    FlatTri(slot, base[0], base[2], base[3], inside);
}

void PartMesh::Disc(Slot slot, glm::vec3 c, float r, float t, int sides) {
    const glm::vec3 front = c + glm::vec3(0, 0, t * 0.5f), back = c - glm::vec3(0, 0, t * 0.5f);
    for (int k = 0; k < sides; ++k) {
        const float t0 = 2 * kPi * static_cast<float>(k) / static_cast<float>(sides);
        const float t1 = 2 * kPi * static_cast<float>(k + 1) / static_cast<float>(sides);
        const glm::vec3 d0(Cos(t0) * r, Sin(t0) * r, 0), d1(Cos(t1) * r, Sin(t1) * r, 0);
        FlatTri(slot, front, front + d0, front + d1, c);
        FlatTri(slot, back, back + d0, back + d1, c);
        // Radial normals round off the rim while the two faces stay flat. The facing tests measure
        // from c, so the thickness must be above zero.
        Tri(slot, front + d0, back + d0, back + d1, c, d0, d0, d1);
        Tri(slot, front + d0, back + d1, front + d1, c, d0, d1, d1);
    }
}

std::shared_ptr<engine::Mesh> PartMesh::Finish(const std::string& name, std::size_t materialSlots) const {
    // Clamped to 1..3. With 2, Primary goes to submesh 0 while Secondary and Accent share submesh
    // 1; with 1, everything lands in submesh 0.
    materialSlots = std::max<std::size_t>(1, std::min(materialSlots, kSlotCount));
    auto m = std::make_shared<engine::Mesh>();
    m->name = name;
    m->vertices = mesh_.vertices;
    m->normals = mesh_.normals;
    m->uv = mesh_.uv;
    m->submeshes.resize(materialSlots);
    std::vector<std::uint32_t> all;
    for (std::size_t slot = 0; slot < mesh_.submeshes.size(); ++slot) {
        auto& into = m->submeshes[std::min(slot, materialSlots - 1)];
        into.insert(into.end(), mesh_.submeshes[slot].begin(), mesh_.submeshes[slot].end());
        all.insert(all.end(), mesh_.submeshes[slot].begin(), mesh_.submeshes[slot].end());
    }
    // The overlay must stay last, at index materialSlots. It repeats indices, not vertices, so it
    // covers exactly the same surface.
    m->submeshes.push_back(std::move(all));
    // Pieces that share a submesh with another slot are told apart by shade.
    m->colors.reserve(vertexSlot_.size());
    for (Slot s : vertexSlot_) {
        float shade = 1.f;
        // With two material slots just Accent is darkened, to 0.4; with one, Secondary also drops
        // to 0.65.
        if (static_cast<std::size_t>(s) >= materialSlots) shade = s == Accent ? 0.4f : 0.65f;
        m->colors.emplace_back(shade, shade, shade, 1.f);
    }
    m->RecalculateBounds();
    ++m->revision;
    return m;
}

}  // namespace app::content::hero
