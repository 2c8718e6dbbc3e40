#pragma once
// An RGBA8 image in memory, row 0 at the top, with small antialiased painting helpers
// used by the procedural textures and sprites.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace render {

struct Pixmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Pixmap() = default;
    Pixmap(int w, int h, glm::vec4 fill = glm::vec4(0.f));

    glm::vec4 Get(int x, int y) const;
    void Set(int x, int y, glm::vec4 c);
    /// Blends c over the pixel with the given coverage (0..1).
    void Blend(int x, int y, glm::vec4 c, float coverage);
    /// Paints every pixel whose signed distance (pixels, negative inside) says it is covered.
    void FillSdf(const std::function<float(glm::vec2)>& sdf, glm::vec4 c);
    /// Per-pixel colour from a function of the pixel centre in 0..1 (u right, v down).
    void Shade(const std::function<glm::vec4(glm::vec2)>& f);
};

/// The next smaller mipmap level: half the size (at least 1), each pixel the mean of the 2 x 2
/// it covers (the last row or column repeated where the size is odd).
Pixmap HalfSize(const Pixmap& p);

// Signed distances in pixels.
float SdCircle(glm::vec2 p, glm::vec2 c, float r);
float SdBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float radius = 0.f);
float SdSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float thickness);
/// Convex or concave polygon (even-odd), points in order.
float SdPolygon(glm::vec2 p, const std::vector<glm::vec2>& pts);

/// Tileable value noise with the given period in lattice cells, 0..1.
float TileNoise(glm::vec2 uv, int period, std::uint32_t seed);
/// Several octaves of TileNoise, 0..1.
float TileFbm(glm::vec2 uv, int period, std::uint32_t seed, int octaves = 4);

}  // namespace render
