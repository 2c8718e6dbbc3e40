/*
 * Builds the level's geometry in code from boxes, pyramids and cylinders, which Quad and Tri turn
 * into vertices, normals, colours, uvs and indices. Shape functions such as RoadPiece and Wall
 * begin with Make, add their solids and end with Done. Build stores the finished meshes by name,
 * and LevelMeshes runs it once, on first use. From then on callers share the same mesh objects, so
 * a change to one reaches all its users.
 */
#include "app/content/LevelMeshes.h"

#include <cmath>

#include "engine/Math.h"

namespace app::content {

using engine::math::Cos;
using engine::math::Sin;

namespace {

// Corners must run clockwise as seen from the front, since the triangles a-b-c and a-c-d take
// their winding from them; n is stored as given. Faces share no vertices, so each keeps its own
// flat normal and colour.
void Quad(engine::Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
          const glm::vec3& n, const glm::vec4& color) {
    // All geometry goes into submesh 0, so a single material draws the whole mesh; the first
    // append has to create it.
    if (m.submeshes.empty()) m.submeshes.resize(1);
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const glm::vec3& v : {a, b, c, d}) {
        m.vertices.push_back(v);
        m.normals.push_back(n);
        m.colors.push_back(color);
    }
    m.uv.insert(m.uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    auto& s = m.submeshes[0];
    s.insert(s.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Tri(engine::Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color) {
    if (m.submeshes.empty()) m.submeshes.resize(1);
    // The normal follows from the winding, so swapping b and c turns the face around. Points on
    // one line would give a zero cross product and no usable normal.
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const glm::vec3& v : {a, b, c}) {
        m.vertices.push_back(v);
        m.normals.push_back(n);
        m.colors.push_back(color);
    }
    m.uv.insert(m.uv.end(), {{0, 0}, {0.5f, 1}, {1, 0}});
    m.submeshes[0].insert(m.submeshes[0].end(), {base, base + 1, base + 2});
}

// Splits 0xRRGGBB into channels from 0 to 1, with alpha 1: 0x3fa34d holds 63, 163 and 77, so about
// 0.25, 0.64 and 0.30.
glm::vec4 Rgb(int hex) {
    return {((hex >> 16) & 0xff) / 255.f, ((hex >> 8) & 0xff) / 255.f, (hex & 0xff) / 255.f, 1.f};
}

std::shared_ptr<engine::Mesh> Make(const std::string& name) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = name;
    return m;
}

// Belongs after the last append, because bounds taken earlier would miss later vertices.
void Done(engine::Mesh& m) {
    m.RecalculateBounds();
    ++m.revision;
}

// A road slab whose top lies at y = 0 and which spans z from 0 to depth.
std::shared_ptr<engine::Mesh> RoadPiece(const std::string& name, float depth, int top, int trim, int detail) {
    auto m = Make(name);
    AddBox(*m, {0, -0.15f, depth * 0.5f}, {2.6f, 0.3f, depth}, Rgb(top));
    // Centred on y = 0, the trim rises 0.15 above the road as a kerb. It spans 1.3 to 1.4 from the
    // centre line, flush with the slab's edge.
    AddBox(*m, {-1.35f, 0.f, depth * 0.5f}, {0.1f, 0.3f, depth}, Rgb(trim));
    AddBox(*m, {1.35f, 0.f, depth * 0.5f}, {0.1f, 0.3f, depth}, Rgb(trim));
    if (detail == 1) {  // rails
        AddBox(*m, {-0.5f, 0.02f, depth * 0.5f}, {0.08f, 0.04f, depth}, Rgb(0x8a8f96));
        AddBox(*m, {0.5f, 0.02f, depth * 0.5f}, {0.08f, 0.04f, depth}, Rgb(0x8a8f96));
    } else if (detail == 2) {  // sleepers
        // Starting half a step in keeps the 0.8 spacing across pieces laid end to end if depth is
        // a multiple of 0.8: depth 4 puts sleepers at 0.4, 1.2, 2.0, 2.8 and 3.6, and the next
        // piece's first falls at 4.4.
        for (float z = 0.4f; z < depth; z += 0.8f) AddBox(*m, {0, 0.01f, z}, {1.6f, 0.02f, 0.2f}, Rgb(0x6b4a2b));
    } else if (detail == 3) {  // stepping stones
        for (float z = 0.6f; z < depth; z += 1.2f) AddBox(*m, {0.3f, 0.01f, z}, {0.6f, 0.02f, 0.5f}, Rgb(0xb9b3a6));
    }
    Done(*m);
    return m;
}

// Two ridges either side of the road, leaving a clear lane 8 units wide.
std::shared_ptr<engine::Mesh> Ridges(const std::string& name, float depth, int rock, int snow, float height) {
    auto m = Make(name);
    for (float side : {-1.f, 1.f}) {
        // The base runs from 4 to 10 beside the centre line, which keeps the lane clear. It sits
        // at y = -1, so height 7 peaks at y = 6.
        AddPyramid(*m, {side * 7.f, -1.f, depth * 0.5f}, {6.f, depth}, height, Rgb(rock));
        AddPyramid(*m, {side * 9.5f, -1.f, depth * 0.3f}, {4.f, depth * 0.6f}, height * 0.7f, Rgb(snow));
    }
    Done(*m);
    return m;
}

std::shared_ptr<engine::Mesh> Gate(const std::string& name, int post, int banner) {
    auto m = Make(name);
    AddBox(*m, {-1.5f, 1.3f, 0}, {0.25f, 2.6f, 0.25f}, Rgb(post));
    AddBox(*m, {1.5f, 1.3f, 0}, {0.25f, 2.6f, 0.25f}, Rgb(post));
    AddBox(*m, {0, 2.5f, 0}, {3.3f, 0.5f, 0.15f}, Rgb(banner));
    Done(*m);
    return m;
}

std::shared_ptr<engine::Mesh> Wall(const std::string& name, int a, int b, int rows) {
    auto m = Make(name);
    const float h = 1.2f / static_cast<float>(rows);
    for (int r = 0; r < rows; ++r) {
        const float off = (r % 2) ? 0.325f : 0.f;
        for (int c = 0; c < 4; ++c) {
            const float x = -0.975f + c * 0.65f + off;
            // Odd rows shift by half a brick, which would put their fourth brick at x = 1.3,
            // sticking out past the other rows. They keep three, at -0.65, 0 and 0.65.
            if (x > 1.2f) continue;
            AddBox(*m, {x, h * (r + 0.5f), 0}, {0.62f, h * 0.94f, 0.3f}, Rgb((r + c) % 2 ? a : b));
        }
    }
    Done(*m);
    return m;
}

std::shared_ptr<engine::Mesh> Spikes(const std::string& name, int base, int tip, float height) {
    auto m = Make(name);
    AddBox(*m, {0, 0.05f, 0}, {2.6f, 0.1f, 0.5f}, Rgb(base));
    // The tips run from x = -1.1 to 1.1 and are 0.36 wide, so they reach 1.28 and stay on the
    // base, which ends at 1.3. Standing on its top at y = 0.1, height 0.7 ends at 0.8.
    for (int i = 0; i < 6; ++i) AddPyramid(*m, {-1.1f + i * 0.44f, 0.1f, 0}, {0.36f, 0.36f}, height, Rgb(tip));
    Done(*m);
    return m;
}

std::map<std::string, std::shared_ptr<engine::Mesh>> Build() {
    std::map<std::string, std::shared_ptr<engine::Mesh>> all;
    auto add = [&](std::shared_ptr<engine::Mesh> m) { all[m->name] = std::move(m); };
    add(Gate("StartGate", 0xf2f2f2, 0x3fa34d));
    add(Gate("FinishGate", 0x202020, 0xe0c020));
    // The mining and village roads lie darker than their walls and lighter than the traps:
    // lightness is the difference every eye keeps.
    add(RoadPiece("MiningRoadPlain", 4.f, 0x4c4238, 0x2a2420, 0));
    add(RoadPiece("MiningRoadRails", 4.f, 0x4c4238, 0x2a2420, 1));
    add(RoadPiece("MiningRoadSleepers", 4.f, 0x433a33, 0x2a2420, 2));
    add(RoadPiece("VillageRoadCobble", 5.f, 0x4a4236, 0x352d22, 0));
    add(RoadPiece("VillageRoadPlanks", 5.f, 0x4c3825, 0x332414, 2));
    add(RoadPiece("VillageRoadMeadow", 5.f, 0x385726, 0x274118, 3));
    add(RoadPiece("VillageRoadSand", 5.f, 0x716446, 0x564a2f, 0));
    {
        // Only its depth matters: one village road piece.
        auto m = Make("VillageRoadSpacing");
        // The depth of 5 repeats the one passed to the village road pieces above, so they have to
        // change together.
        AddBox(*m, {0, -0.15f, 2.5f}, {2.6f, 0.3f, 5.f}, Rgb(0xffffff));
        Done(*m);
        add(m);
    }
    add(Ridges("MiningMountain", 12.f, 0x6e6259, 0xd9d4cf, 7.f));
    add(Ridges("MiningMountainLow", 12.f, 0x7a6c60, 0xbdb2a6, 4.5f));
    add(Ridges("VillageMountain", 16.f, 0x4f8a3c, 0x8fbf6a, 5.f));
    add(Ridges("VillageMountainHigh", 16.f, 0x43773a, 0xf0f0f0, 8.f));
    {
        auto m = Make("MiningFinishScenery");
        AddPyramid(*m, {0, -1.f, 10.f}, {18.f, 8.f}, 10.f, Rgb(0x6e6259));
        // The mountain's front starts at z = 6 and leans back; this box spans z 5.8 to 6.2, so it
        // shows in front of the rock.
        AddBox(*m, {0, 1.2f, 6.f}, {3.2f, 2.4f, 0.4f}, Rgb(0x1a1a1a));  // the mine's mouth
        Done(*m);
        add(m);
    }
    {
        auto m = Make("VillageFinishScenery");
        AddBox(*m, {0, 1.5f, 10.f}, {4.f, 3.f, 4.f}, Rgb(0xe8dcc0));
        AddPyramid(*m, {0, 3.f, 10.f}, {4.6f, 4.6f}, 2.2f, Rgb(0xa4452c));
        Done(*m);
        add(m);
    }
    add(Wall("PrimitiveWall", 0xa0703c, 0x8a5a2b, 3));
    add(Wall("PrimitiveStoneWall", 0xb4afa4, 0xa09b90, 4));
    // Every trap wears the one hazard colour, far from every world's walls and road: the
    // player learns it once. A deep indigo, darker than anything on the road, stays apart
    // for the red-, green- and blue-blind too.
    constexpr int kTrapBase = 0x180c6c, kTrapTip = 0x3020b8;
    add(Spikes("PrimitiveSpikes", kTrapBase, kTrapTip, 0.7f));
    add(Wall("MiningWall", 0xd4cabe, 0xc0b6aa, 4));
    add(Wall("MiningCrates", 0xe8b460, 0xd49e48, 2));
    add(Spikes("MiningDrills", kTrapBase, kTrapTip, 0.9f));
    add(Wall("VillageWall", 0xff9a26, 0xf68616, 5));
    add(Wall("VillageHay", 0xfff8a0, 0xffe880, 3));
    add(Spikes("VillageFireTrap", kTrapBase, kTrapTip, 0.8f));
    add(Wall("BonusWall", 0xf0c419, 0xe0a810, 3));
    {
        auto m = Make("Coin");
        AddCylinderX(*m, {0, 0, 0}, 0.25f, 0.08f, Rgb(0xffcf26), 20);
        Done(*m);
        add(m);
    }
    {
        auto m = Make("Key");
        AddCylinderX(*m, {0, 0.25f, 0}, 0.18f, 0.08f, Rgb(0xffd84a), 12);
        AddBox(*m, {0, -0.15f, 0}, {0.08f, 0.6f, 0.08f}, Rgb(0xffd84a));
        AddBox(*m, {0, -0.35f, 0.1f}, {0.08f, 0.08f, 0.2f}, Rgb(0xffd84a));
        Done(*m);
        add(m);
    }
    {
        auto m = Make("Water");
        Quad(*m, {-2000, 0, -2000}, {-2000, 0, 2000}, {2000, 0, 2000}, {2000, 0, -2000}, {0, 1, 0}, Rgb(0x2f7fb8));
        Done(*m);
        add(m);
    }
    return all;
}

}  // namespace

// Size must be positive on each axis: one negative value mirrors the corners and turns the winding
// inside out.
void AddBox(engine::Mesh& m, const glm::vec3& c, const glm::vec3& s, const glm::vec4& color) {
    const glm::vec3 h = s * 0.5f;
    const float x0 = c.x - h.x, x1 = c.x + h.x, y0 = c.y - h.y, y1 = c.y + h.y, z0 = c.z - h.z, z1 = c.z + h.z;
    // Clockwise seen from outside (left-handed front faces).
    Quad(m, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {0, 1, 0}, color);
    Quad(m, {x0, y0, z1}, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {0, -1, 0}, color);
    Quad(m, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {0, 0, -1}, color);
    Quad(m, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, {0, 0, 1}, color);
    Quad(m, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, {-1, 0, 0}, color);
    Quad(m, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {1, 0, 0}, color);
}

// Joins the base corners to the apex and makes no underside, so the open base should rest on or
// below something that hides it. Each face is wound outwards, and Tri derives its normal from
// that.
void AddPyramid(engine::Mesh& m, const glm::vec3& b, const glm::vec2& s, float height, const glm::vec4& color) {
    const float x0 = b.x - s.x * 0.5f, x1 = b.x + s.x * 0.5f, z0 = b.z - s.y * 0.5f, z1 = b.z + s.y * 0.5f;
    const glm::vec3 apex(b.x, b.y + height, b.z);
    const glm::vec3 p00(x0, b.y, z0), p01(x0, b.y, z1), p11(x1, b.y, z1), p10(x1, b.y, z0);
    Tri(m, p00, apex, p10, color);
    Tri(m, p10, apex, p11, color);
    Tri(m, p11, apex, p01, color);
    Tri(m, p01, apex, p00, color);
}

// Each side adds a wedge to both end caps and a strip between them, 10 vertices in all, so 20
// sides make 200. Use at least 3 sides: with 2, the rim points cancel out in the strip's normal.
void AddCylinderX(engine::Mesh& m, const glm::vec3& c, float r, float len, const glm::vec4& color, int sides) {
    const float x0 = c.x - len * 0.5f, x1 = c.x + len * 0.5f;
    constexpr float kTau = 6.2831853f;
    for (int i = 0; i < sides; ++i) {
        const float a0 = kTau * i / sides, a1 = kTau * (i + 1) / sides;
        const glm::vec3 q0(0, Sin(a0) * r, Cos(a0) * r), q1(0, Sin(a1) * r, Cos(a1) * r);
        const glm::vec3 o(c.x, c.y, c.z);
        // The two caps list their rim points in opposite order because they face opposite ways
        // along x.
        Tri(m, o + glm::vec3(x1 - c.x, 0, 0), o + glm::vec3(x1 - c.x, 0, 0) + q1, o + glm::vec3(x1 - c.x, 0, 0) + q0,
            color);
        Tri(m, o + glm::vec3(x0 - c.x, 0, 0), o + glm::vec3(x0 - c.x, 0, 0) + q0, o + glm::vec3(x0 - c.x, 0, 0) + q1,
            color);
        // The sum of both rim directions points through the strip's middle, which is its flat
        // normal.
        const glm::vec3 n = glm::normalize(q0 + q1);
        Quad(m, o + glm::vec3(x0 - c.x, 0, 0) + q0, o + glm::vec3(x1 - c.x, 0, 0) + q0,
             o + glm::vec3(x1 - c.x, 0, 0) + q1, o + glm::vec3(x0 - c.x, 0, 0) + q1, n, color);
    }
}

const std::map<std::string, std::shared_ptr<engine::Mesh>>& LevelMeshes() {
    static const auto all = Build();
    return all;
}

// An unknown name gives null, not an error, so names used elsewhere must match those in Build.
std::shared_ptr<engine::Mesh> LevelMesh(const std::string& name) {
    const auto& all = LevelMeshes();
    auto it = all.find(name);
    return it == all.end() ? nullptr : it->second;
}

}  // namespace app::content
