/*
 * Paints small images on the CPU, with straight (not premultiplied) alpha. Shapes are distance
 * functions: FillSdf samples one at each pixel centre, turns the distance into coverage and hands
 * it to Blend, which reads with Get and stores with Set. Shade instead overwrites each pixel with
 * a computed colour, often built from the tileable noise below. HalfSize works on the bytes
 * directly, to control the rounding.
 */
#include "render/Pixmap.h"

#include <algorithm>
#include <cmath>

namespace render {

Pixmap::Pixmap(int w, int h, glm::vec4 fill) : width(w), height(h), rgba(static_cast<std::size_t>(w * h * 4)) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Set(x, y, fill);
}

// Unlike Set and Blend this does not check the range, so x and y must lie inside the image.
glm::vec4 Pixmap::Get(int x, int y) const {
    const std::size_t i = static_cast<std::size_t>((y * width + x) * 4);
    return glm::vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.f;
}

void Pixmap::Set(int x, int y, glm::vec4 c) {
    // Writes outside the image are dropped, so callers need not clip.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i = static_cast<std::size_t>((y * width + x) * 4);
    for (int k = 0; k < 4; ++k)
        rgba[i + static_cast<std::size_t>(k)] =
            static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.f, 1.f) * 255.f));
}

void Pixmap::Blend(int x, int y, glm::vec4 c, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const float a = std::clamp(c.a * coverage, 0.f, 1.f);
    if (a <= 0.f) return;
    const glm::vec4 d = Get(x, y);
    // Source-over for straight alpha: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, with the new
    // colour weighing 2/3 and the old 1/3. Dividing by outA undoes the alpha weighting.
    const float outA = a + d.a * (1.f - a);
    glm::vec3 rgb = outA > 0.f ? (glm::vec3(c) * a + glm::vec3(d) * d.a * (1.f - a)) / outA : glm::vec3(0.f);
    Set(x, y, glm::vec4(rgb, outA));
}

void Pixmap::FillSdf(const std::function<float(glm::vec2)>& sdf, glm::vec4 c) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float d = sdf(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            // A ramp one pixel wide across the outline: distance -0.5 is full coverage, 0 is half
            // and 0.5 is none.
            const float cov = std::clamp(0.5f - d, 0.f, 1.f);
            if (cov > 0.f) Blend(x, y, c, cov);
        }
}

void Pixmap::Shade(const std::function<glm::vec4(glm::vec2)>& f) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            Set(x, y,
                f(glm::vec2((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                            (static_cast<float>(y) + 0.5f) / static_cast<float>(height))));
}

float SdCircle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

float SdBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float radius) {
    // q measures from the box shrunk by the radius. The first term below counts outside it, the
    // second inside: for half (10, 6) and radius 2, the centre has q = (-8, -4) and gives 0 - 4 -
    // 2 = -6.
    const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

float SdSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float thickness) {
    const glm::vec2 pa = p - a, ba = b - a;
    // Clamping keeps the nearest point between a and b, which rounds the ends. The floor avoids
    // dividing by zero when a equals b, leaving a disc.
    const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.f, 1.f);
    return glm::length(pa - ba * h) - thickness * 0.5f;
}

// Needs at least one point, and neighbouring points must differ, since each edge's squared length
// is a divisor.
float SdPolygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i];
        const glm::vec2 w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
        d = std::min(d, glm::dot(b, b));
        // Each edge that crosses the horizontal line through p on one side of it flips the sign,
        // so an odd number of crossings means inside.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

namespace {
float Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the result runs from 0 to 1 with both ends possible.
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}
}  // namespace

float TileNoise(glm::vec2 uv, int period, std::uint32_t seed) {
    const glm::vec2 p = uv * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(p.x)), y0 = static_cast<int>(std::floor(p.y));
    const glm::vec2 f = p - glm::vec2(static_cast<float>(x0), static_cast<float>(y0));
    const glm::vec2 s = f * f * (3.f - 2.f * f);
    auto at = [&](int x, int y) {
        // The second modulo handles negatives: with period 8, -1 becomes 7. Cell 8 becomes 0, so
        // opposite edges of the tile meet.
        return Hash(((x % period) + period) % period, ((y % period) + period) % period, seed);
    };
    const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return glm::mix(glm::mix(a, b, s.x), glm::mix(c, d, s.x), s.y);
}

float TileFbm(glm::vec2 uv, int period, std::uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Doubling a whole period keeps every octave tileable: 8, 16, 32, 64.
        sum += TileNoise(uv, period << i, seed + static_cast<std::uint32_t>(i) * 17u) * amp;
        norm += amp;
        amp *= 0.5f;
    }
    // Four octaves weigh 0.9375 together; dividing brings the sum back to 0..1. At least one
    // octave is needed, or this is 0 / 0.
    return sum / norm;
}

Pixmap HalfSize(const Pixmap& p) {
    if (p.width <= 0 || p.height <= 0) return {};
    Pixmap h;
    h.width = std::max(1, p.width / 2);
    h.height = std::max(1, p.height / 2);
    h.rgba.resize(static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height) * 4);
    const auto at = [&p](int x, int y, int c) {
        return static_cast<unsigned>(
            p.rgba[(static_cast<std::size_t>(std::min(y, p.height - 1)) * static_cast<std::size_t>(p.width) +
                    static_cast<std::size_t>(std::min(x, p.width - 1))) *
                       4 +
                   static_cast<std::size_t>(c)]);
    };
    std::size_t o = 0;
    for (int y = 0; y < h.height; ++y)
        for (int x = 0; x < h.width; ++x)
            for (int c = 0; c < 4; ++c) {
                // Each row's pair, then the two rows, each halved with rounding: what the
                // software renderer's own mipmaps hold, so a picture is the same to the bit.
                const unsigned top = (at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + 1) / 2;
                const unsigned bottom = (at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c) + 1) / 2;
                // Rounding up at both stages differs from a plain mean: values 0, 1 over 0, 0 give
                // 1 and 0, then 1, where the mean of 0.25 would round to 0.
                h.rgba[o++] = static_cast<std::uint8_t>((top + bottom + 1) / 2);
            }
    return h;
}

}  // namespace render
