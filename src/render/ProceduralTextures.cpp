/*
 * Computes the game's surface pictures from formulas instead of loading them. A table maps each
 * texture name to a painter, a function from a point in 0..1 to a colour, and MakeTexture runs the
 * chosen one over every pixel. Painters share a pattern: noise picks a shade between two colours,
 * then seams, cracks or rivets are laid over it, so later steps cover earlier ones. Noise seeds
 * are constants or come from the name, so a name and size give the same picture each time. The
 * last functions tie world numbers to their look, road texture and mountains.
 */
#include "render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

namespace render {

namespace {
using glm::vec2;
using glm::vec3;
using glm::vec4;

// FNV-1a over the bytes of the name; unlike std::hash, its result does not depend on the standard
// library.
std::uint32_t NameSeed(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// The clamp lets painters add up terms that stray outside 0..1; the result is opaque.
vec4 Mix(vec3 a, vec3 b, float t) { return vec4(glm::mix(a, b, std::clamp(t, 0.f, 1.f)), 1.f); }

// Distance to the nearest cell edge of a running-bond brick pattern; returns the cell too.
float BrickEdge(vec2 uv, int rows, int cols, vec2& cell) {
    float y = uv.y * static_cast<float>(rows);
    const float row = std::floor(y);
    // Odd rows shift by half a brick. The row count must be even for the pattern to continue
    // across the top and bottom of the tile.
    float x = uv.x * static_cast<float>(cols) + (static_cast<int>(row) % 2 ? 0.5f : 0.f);
    const float col = std::floor(x);
    // The half brick cut off at the right edge gets the column of its other half at the left: with
    // 4 columns, x = 4.3 gives column 4, then fmod(8, 4) = 0. Both halves so share one shade.
    cell = vec2(std::fmod(col + static_cast<float>(cols), static_cast<float>(cols)), row);
    const float fx = x - col, fy = y - row;
    // Dividing by the counts turns both distances into uv units, so a seam is equally wide across
    // and down.
    return std::min(std::min(fx, 1.f - fx) / static_cast<float>(cols),
                    std::min(fy, 1.f - fy) / static_cast<float>(rows));
}

// Samples the middle of a lattice cell, so the value is the mean of four hashed corners: constant
// over a brick, and more often near 0.5 than near the ends.
float CellRand(vec2 cell, std::uint32_t seed) { return TileNoise((cell + vec2(0.5f)) / 64.f, 64, seed); }

using Painter = std::function<vec4(vec2)>;

// The table is built on the first call and kept, so references to it stay valid. Adding an entry
// is enough to make a name known to every function here.
const std::map<std::string, Painter>& Painters() {
    static const std::map<std::string, Painter> table = {
        {"road_primitive",
         [](vec2 uv) {
             // Packed earth with two worn ruts and pebbles.
             const float n = TileFbm(uv, 8, 11);
             // A bell curve around u = 0.26 and u = 0.74. About 0.07 to either side (1 / 14) it
             // has fallen to 0.37.
             const float rut = std::exp(-std::pow((std::fabs(uv.x - 0.5f) - 0.24f) * 14.f, 2.f));
             vec4 c = Mix(vec3(0.80f, 0.62f, 0.40f), vec3(0.62f, 0.45f, 0.28f), n * 1.2f - 0.1f + rut * 0.35f);
             const float peb = TileNoise(uv, 24, 5);
             // Only noise peaks become pebbles; starting the blend from zero at the threshold
             // avoids a hard rim.
             if (peb > 0.84f) c = Mix(vec3(c), vec3(0.86f, 0.78f, 0.64f), (peb - 0.84f) * 6.f);
             const float edge = std::min(uv.x, 1.f - uv.x);
             // Pure green at the border, fading into the road by 0.05. The seams and cracks of
             // other painters use the same form, distance over width.
             if (edge < 0.05f) c = Mix(vec3(0.45f, 0.62f, 0.25f), vec3(c), edge / 0.05f);
             return c;
         }},
        {"road_mining",
         [](vec2 uv) {
             // Cobbles of dark ore rock between two iron rails.
             vec2 cell;
             const float e = BrickEdge(uv, 6, 4, cell);
             const float r = CellRand(cell, 3);
             vec4 c = Mix(vec3(0.36f, 0.33f, 0.35f), vec3(0.52f, 0.45f, 0.42f), r + TileFbm(uv, 16, 9) * 0.4f - 0.2f);
             if (e < 0.012f) c = Mix(vec3(0.16f, 0.13f, 0.13f), vec3(c), e / 0.012f);
             // Each rail is 0.05 wide and brightest along its middle. It is drawn after the seams
             // so that it covers them.
             for (float rx : {0.2f, 0.8f})
                 if (std::fabs(uv.x - rx) < 0.025f)
                     c = Mix(vec3(0.55f, 0.56f, 0.6f), vec3(0.78f, 0.79f, 0.84f), 1.f - std::fabs(uv.x - rx) / 0.025f);
             return c;
         }},
        {"road_third",
         [](vec2 uv) {
             // Hexagon tiles with glowing seams.
             const vec2 s(1.f, 1.7320508f);
             const vec2 p = uv * 4.f;
             auto hexd = [&](vec2 q) {
                 q = glm::abs(q);
                 return std::max(glm::dot(q, glm::normalize(s)), q.x);
             };
             // Hexagon centres form two rectangular grids half a period apart; a and b are the
             // offsets from the nearest centre in each, and the shorter one tells which hexagon
             // holds the point.
             const vec2 a = glm::mod(p, s) - s * 0.5f;
             const vec2 b = glm::mod(p - s * 0.5f, s) - s * 0.5f;
             const vec2 g = glm::dot(a, a) < glm::dot(b, b) ? a : b;
             // hexd is 0.5 on the border of a hexagon, so edge falls from 0.5 at the centre to 0
             // at the seam.
             const float edge = 0.5f - hexd(g);
             vec4 c = Mix(vec3(0.30f, 0.26f, 0.48f), vec3(0.42f, 0.36f, 0.62f), TileFbm(uv, 8, 21));
             if (edge < 0.06f) c = Mix(vec3(0.45f, 0.95f, 1.f), vec3(c), edge / 0.06f);
             return c;
         }},
        {"grass",
         [](vec2 uv) {
             // The fine noise is centred on zero below, so it varies the shade by at most 0.25
             // either way without changing the average much.
             const float n = TileFbm(uv, 8, 31), blade = TileNoise(uv, 64, 32);
             return Mix(vec3(0.36f, 0.62f, 0.22f), vec3(0.55f, 0.78f, 0.30f), n + (blade - 0.5f) * 0.5f);
         }},
        {"sand",
         [](vec2 uv) { return Mix(vec3(0.86f, 0.76f, 0.52f), vec3(0.96f, 0.88f, 0.66f), TileFbm(uv, 16, 41)); }},
        {"rock",
         [](vec2 uv) {
             const float n = TileFbm(uv, 4, 51, 5);
             // Near zero only where the noise passes through 0.5, which happens along thin winding
             // lines; that makes the cracks.
             const float crack = std::fabs(TileNoise(uv, 6, 52) - 0.5f);
             vec4 c = Mix(vec3(0.45f, 0.44f, 0.42f), vec3(0.70f, 0.68f, 0.64f), n);
             if (crack < 0.02f) c = Mix(vec3(0.25f), vec3(c), crack / 0.02f);
             return c;
         }},
        {"rock_red",
         [](vec2 uv) {
             // Layered canyon stone.
             const float n = TileFbm(uv, 4, 61, 5);
             // Six whole waves over the height let the bands meet at top and bottom, while the
             // noise inside the sine bends them.
             const float band = 0.5f + 0.5f * std::sin((uv.y + n * 0.15f) * 6.2831853f * 6.f);
             return Mix(vec3(0.62f, 0.33f, 0.20f), vec3(0.86f, 0.56f, 0.34f), band * 0.6f + n * 0.5f - 0.1f);
         }},
        {"snow", [](vec2 uv) { return Mix(vec3(0.82f, 0.86f, 0.95f), vec3(1.f), TileFbm(uv, 8, 71)); }},
        {"crystal",
         [](vec2 uv) {
             // The product is zero wherever either diagonal wave is, which draws a lattice of dark
             // lines around bright facets.
             const float f = std::fabs(std::sin((uv.x + uv.y) * 6.2831853f * 3.f)) *
                             std::fabs(std::sin((uv.x - uv.y) * 6.2831853f * 2.f));
             return Mix(vec3(0.35f, 0.55f, 0.95f), vec3(0.85f, 0.95f, 1.f), f);
         }},
        {"mountain",
         [](vec2 uv) {
             // v runs up the slope in the mountain meshes: green foot, rock, snow cap.
             const float n = TileFbm(uv, 4, 81, 5);
             // Height is 1 at v = 0. Noise moves the zone limits by up to 0.125, so they are
             // ragged: at v = 0.2, n = 0.5 gives 0.8, snow, but n = 0.3 gives 0.75, rock.
             const float h = 1.f - uv.y + (n - 0.5f) * 0.25f;
             if (h > 0.78f) return Mix(vec3(0.86f, 0.88f, 0.94f), vec3(1.f), n);
             if (h > 0.35f) return Mix(vec3(0.42f, 0.40f, 0.40f), vec3(0.62f, 0.58f, 0.54f), n);
             return Mix(vec3(0.30f, 0.48f, 0.22f), vec3(0.44f, 0.60f, 0.28f), n);
         }},
        {"stone",
         [](vec2 uv) {
             vec2 cell;
             const float e = BrickEdge(uv, 4, 2, cell);
             vec4 c = Mix(vec3(0.58f, 0.56f, 0.52f), vec3(0.78f, 0.75f, 0.70f),
                          CellRand(cell, 91) * 0.6f + TileFbm(uv, 16, 92) * 0.4f);
             if (e < 0.015f) c = Mix(vec3(0.32f, 0.30f, 0.28f), vec3(c), e / 0.015f);
             return c;
         }},
        {"water",
         [](vec2 uv) {
             const float n = TileFbm(uv, 8, 101);
             return Mix(vec3(0.16f, 0.52f, 0.72f), vec3(0.32f, 0.72f, 0.86f), n);
         }},
        {"brick",
         [](vec2 uv) {
             vec2 cell;
             const float e = BrickEdge(uv, 8, 4, cell);
             const float r = CellRand(cell, 111);
             // The weights can add up to 1.1; Mix clamps the excess to the lighter colour.
             vec4 c = Mix(vec3(0.72f, 0.30f, 0.18f), vec3(0.90f, 0.48f, 0.28f), r * 0.8f + TileFbm(uv, 32, 112) * 0.3f);
             if (e < 0.012f) c = Mix(vec3(0.92f, 0.86f, 0.74f), vec3(c), e / 0.012f);
             return c;
         }},
        {"wood",
         [](vec2 uv) {
             const float plank = std::floor(uv.x * 5.f);
             const float fx = uv.x * 5.f - plank;
             // The plank number shifts the phase, so the grain breaks at each joint instead of
             // running across the boards.
             const float grain = 0.5f + 0.5f * std::sin((uv.y * 30.f + TileFbm(uv, 4, 121) * 8.f + plank * 3.f));
             vec4 c = Mix(vec3(0.62f, 0.40f, 0.20f), vec3(0.82f, 0.58f, 0.32f),
                          grain * 0.6f + CellRand(vec2(plank, 0), 122) * 0.4f);
             // A fixed blend, not a fade: the joint keeps a fifth of the wood colour, so some
             // grain shows through.
             if (fx < 0.05f || fx > 0.95f) c = Mix(vec3(0.30f, 0.18f, 0.08f), vec3(c), 0.2f);
             return c;
         }},
        {"ice",
         [](vec2 uv) {
             const float n = TileFbm(uv, 4, 131, 5);
             const float crack = std::fabs(TileNoise(uv, 5, 132) - 0.5f);
             vec4 c = Mix(vec3(0.62f, 0.84f, 0.96f), vec3(0.90f, 0.97f, 1.f), n);
             if (crack < 0.015f) c = Mix(vec3(1.f), vec3(c), crack / 0.015f);
             return c;
         }},
        {"metal",
         [](vec2 uv) {
             // Riveted steel plates: the trap look.
             const vec2 f = glm::fract(uv * 2.f);
             // f is the position within one of 2 x 2 plates, and its y term lightens each plate
             // towards larger v.
             vec4 c =
                 Mix(vec3(0.40f, 0.43f, 0.48f), vec3(0.60f, 0.63f, 0.68f), TileFbm(uv, 16, 141) * 0.5f + f.y * 0.4f);
             const float seam = std::min(std::min(f.x, 1.f - f.x), std::min(f.y, 1.f - f.y));
             if (seam < 0.02f) c = Mix(vec3(0.18f, 0.19f, 0.22f), vec3(c), seam / 0.02f);
             // Rivets sit in the corners of each plate, bright in the middle and grey at the rim.
             for (vec2 r : {vec2(0.1f, 0.1f), vec2(0.9f, 0.1f), vec2(0.1f, 0.9f), vec2(0.9f, 0.9f)})
                 if (glm::length(f - r) < 0.05f)
                     c = Mix(vec3(0.85f, 0.86f, 0.9f), vec3(0.45f), glm::length(f - r) / 0.05f);
             return c;
         }},
        {"hazard",
         [](vec2 uv) {
             // Four whole stripe pairs along each axis, so the diagonals continue across the
             // tile's edges.
             const float s = std::fmod((uv.x + uv.y) * 4.f, 1.f);
             const vec3 c = s < 0.5f ? vec3(0.98f, 0.80f, 0.10f) : vec3(0.12f, 0.11f, 0.10f);
             return Mix(c, c * 0.8f, TileFbm(uv, 16, 151) * 0.5f);
         }},
        {"spikes",
         [](vec2 uv) {
             // Rows of dark cones on red: reads as "do not touch" from afar.
             const vec2 f = glm::fract(uv * 4.f) - vec2(0.5f);
             // The sum of the two distances makes a diamond in each of 4 x 4 cells. The f.x + f.y
             // term below lights the side towards smaller u and v.
             const float d = std::fabs(f.x) + std::fabs(f.y);
             if (d < 0.42f)
                 return Mix(vec3(0.85f, 0.86f, 0.9f), vec3(0.25f, 0.26f, 0.3f), d / 0.42f + (f.x + f.y) * 0.6f);
             return Mix(vec3(0.72f, 0.10f, 0.08f), vec3(0.90f, 0.18f, 0.12f), TileFbm(uv, 8, 161));
         }},
        {"lava",
         [](vec2 uv) {
             const float n = TileFbm(uv, 4, 171, 5);
             // The noise's 0.5 contour becomes a glowing vein, yellow in the middle and orange at
             // the rim, with dark crust elsewhere.
             const float vein = std::fabs(n - 0.5f);
             if (vein < 0.06f) return Mix(vec3(1.f, 0.85f, 0.25f), vec3(1.f, 0.40f, 0.05f), vein / 0.06f);
             return Mix(vec3(0.18f, 0.08f, 0.06f), vec3(0.35f, 0.14f, 0.08f), n);
         }},
        {"gold",
         [](vec2 uv) {
             const float n = TileFbm(uv, 8, 181);
             return Mix(vec3(0.95f, 0.70f, 0.12f), vec3(1.f, 0.92f, 0.45f), n * 0.7f + (1.f - uv.y) * 0.3f);
         }},
        {"checker",
         [](vec2 uv) {
             // The parity of column plus row alternates the 8 x 8 squares.
             const bool odd = (static_cast<int>(uv.x * 8.f) + static_cast<int>(uv.y * 8.f)) % 2;
             return odd ? vec4(0.08f, 0.08f, 0.1f, 1.f) : vec4(0.97f, 0.97f, 0.97f, 1.f);
         }},
        {"stripes",
         [](vec2 uv) { return std::fmod(uv.y * 8.f, 1.f) < 0.5f ? vec4(1.f) : vec4(0.75f, 0.75f, 0.78f, 1.f); }},
        {"noise", [](vec2 uv) { return Mix(vec3(0.7f), vec3(1.f), TileFbm(uv, 8, 191)); }},
    };
    return table;
}
}  // namespace

const std::vector<std::string>& TextureNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        // Taken from the table itself, so the list cannot fall out of step with it; std::map gives
        // the names in sorted order.
        for (const auto& [k, _] : Painters()) v.push_back(k);
        return v;
    }();
    return names;
}

bool IsKnownTexture(const std::string& name) { return Painters().count(name) != 0; }

Pixmap MakeTexture(const std::string& name, int size) {
    Pixmap p(size, size);
    auto it = Painters().find(name);
    if (it != Painters().end()) {
        p.Shade(it->second);
    } else {
        // An unknown name is no error: it gets pale grey noise whose pattern depends on the name.
        // IsKnownTexture tells the two cases apart.
        const std::uint32_t seed = NameSeed(name);
        p.Shade([seed](vec2 uv) { return Mix(vec3(0.78f), vec3(1.f), TileFbm(uv, 8, seed)); });
    }
    return p;
}

WorldLook LookOfWorld(int world) {
    // The remainder of a negative number is negative in C++, hence the added 3: world -1 becomes
    // 2, and world 4 becomes 1.
    switch (((world % 3) + 3) % 3) {
        case 1:  // Mining: dusty quarry under a warm haze.
            return {{0.93f, 0.72f, 0.52f}, {0.90f, 0.70f, 0.52f}, 0.010f, {1.f, 0.90f, 0.76f}, {0.45f, 0.30f, 0.22f}};
        case 2:  // Third: cold violet dusk over crystal ice.
            return {{0.52f, 0.46f, 0.82f}, {0.58f, 0.52f, 0.84f}, 0.011f, {0.86f, 0.90f, 1.f}, {0.30f, 0.30f, 0.45f}};
        default:  // Primitive: bright day over green hills.
            return {{0.55f, 0.78f, 0.97f}, {0.70f, 0.85f, 0.97f}, 0.008f, {1.f, 0.97f, 0.90f}, {0.36f, 0.42f, 0.28f}};
    }
}

int WorldOfRoadTexture(const std::string& name) {
    if (name == "road_primitive") return 0;
    if (name == "road_mining") return 1;
    if (name == "road_third") return 2;
    // Not a world's road; callers must test for -1, because LookOfWorld would wrap it to world 2.
    return -1;
}

int WorldOfSceneryMesh(const std::string& meshName) {
    if (meshName == "MiningMountain") return 1;
    if (meshName == "VillageMountain") return 2;
    // No mesh name maps to world 0, so -1 also covers scenery used there.
    return -1;
}

std::string RoadTextureOfWorld(int world) {
    // The order must match WorldOfRoadTexture, which turns these names back into 0, 1 and 2.
    static const char* names[] = {"road_primitive", "road_mining", "road_third"};
    return names[((world % 3) + 3) % 3];
}

}  // namespace render
