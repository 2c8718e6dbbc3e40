// A trap has to read as a trap at a glance: its colours stand apart from every wall and from
// every world's road surface, measured as a distance in CIE Lab (about 2.3 is the smallest
// difference an eye sees; 40 is a different colour family).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "app/content/LevelMeshes.h"
#include "render/ProceduralTextures.h"

namespace {

// Converts sRGB with channels from 0 to 1 to CIE Lab for the D65 white point, undoing the gamma
// first because the matrix needs linear light. White comes out near (100, 0, 0) and black at (0,
// 0, 0).
glm::vec3 Lab(glm::vec3 rgb) {
    auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    const glm::vec3 l(linear(rgb.r), linear(rgb.g), linear(rgb.b));
    const float x = (0.4124f * l.r + 0.3576f * l.g + 0.1805f * l.b) / 0.95047f;
    const float y = 0.2126f * l.r + 0.7152f * l.g + 0.0722f * l.b;
    const float z = (0.0193f * l.r + 0.1192f * l.g + 0.9505f * l.b) / 1.08883f;
    // The straight piece near zero meets the cube root at the threshold; at t = 0 it gives 16/116,
    // which makes L exactly 0.
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.f / 116.f; };
    return {116.f * f(y) - 16.f, 500.f * (f(x) - f(y)), 200.f * (f(y) - f(z))};
}

// Reduces the vertex colours to distinct RGB values, ignoring alpha. A missing mesh gives an empty
// set, which the test turns into a failure instead of passing with nothing compared.
std::set<std::tuple<float, float, float>> ColoursOf(const char* mesh) {
    std::set<std::tuple<float, float, float>> out;
    auto m = app::content::LevelMesh(mesh);
    if (!m) return out;
    for (const glm::vec4& c : m->colors) out.emplace(c.r, c.g, c.b);
    return out;
}

glm::vec3 MeanOf(const render::Pixmap& p) {
    glm::vec3 sum(0.f);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) sum += glm::vec3(p.Get(x, y));
    return sum / static_cast<float>(p.width * p.height);
}

// Walls count with each of their colours, roads with the mean of a 64-pixel texture. A single trap
// colour too near a single backdrop is enough to fail, and EXPECT lets one run report all such
// pairs.
TEST(TrapColour, EveryTrapStandsApartFromEveryWallAndRoad) {
    struct Backdrop {
        std::string what;
        glm::vec3 rgb;
    };
    std::vector<Backdrop> backdrops;
    for (const char* wall : {"PrimitiveWall", "PrimitiveStoneWall", "MiningWall", "MiningCrates", "VillageWall",
                             "VillageHay", "BonusWall"}) {
        const auto colours = ColoursOf(wall);
        ASSERT_FALSE(colours.empty()) << wall;
        for (const auto& [r, g, b] : colours) backdrops.push_back({wall, {r, g, b}});
    }
    for (int world = 0; world < 3; ++world) {
        const std::string road = render::RoadTextureOfWorld(world);
        backdrops.push_back({road, MeanOf(render::MakeTexture(road, 64))});
    }
    for (const char* trap : {"PrimitiveSpikes", "MiningDrills", "VillageFireTrap"}) {
        const auto colours = ColoursOf(trap);
        ASSERT_FALSE(colours.empty()) << trap;
        for (const auto& [r, g, b] : colours)
            for (const Backdrop& back : backdrops)
                EXPECT_GE(glm::distance(Lab({r, g, b}), Lab(back.rgb)), 40.f)
                    << trap << " colour (" << r << ", " << g << ", " << b << ") against " << back.what;
    }
}

}  // namespace
