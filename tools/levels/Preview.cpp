/*
 * Draws a level from above into an RGB pixel buffer and writes it as a PNG. The road is sampled
 * first to find its bounds on the ground plane, which fix one scale and one corner for the whole
 * picture; walls, coins and markers then go from road distance to world point to pixel through the
 * same canvas. Shapes are built from filled discs that overwrite what lies beneath, so drawing
 * order decides what stays visible, with the key last.
 */
#include "Preview.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/levels/CoinBehaviour.h"
#include "game/levels/CurrentLevel.h"
#include "game/levels/Key.h"
#include "game/levels/ObstaclePrefabData.h"
#include "path/RoadPath.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace tools {

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

class Canvas {
public:
    Canvas(int size, glm::vec2 mn, float scale)
        : size_(size), mn_(mn), scale_(scale), px_(static_cast<std::size_t>(size * size) * 3) {
        for (std::size_t i = 0; i < px_.size(); i += 3) {
            px_[i] = 236;
            px_[i + 1] = 240;
            px_[i + 2] = 228;
        }
    }
    glm::vec2 ToPixel(const glm::vec3& p) const {
        // Top view: x to the right, z up the image.
        return {(p.x - mn_.x) * scale_, static_cast<float>(size_) - (p.z - mn_.y) * scale_};
    }
    // The box around the disc is clipped to the image, so a shape may lie partly or wholly outside
    // it; Put relies on this and checks no bounds itself.
    void Disc(glm::vec2 c, float radius, Rgb col) {
        const int x0 = static_cast<int>(std::floor(c.x - radius)), x1 = static_cast<int>(std::ceil(c.x + radius));
        const int y0 = static_cast<int>(std::floor(c.y - radius)), y1 = static_cast<int>(std::ceil(c.y + radius));
        for (int y = std::max(0, y0); y <= std::min(size_ - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(size_ - 1, x1); ++x)
                if (glm::length(glm::vec2(x, y) - c) <= radius) Put(x, y, col);
    }
    // Stamps discs less than two pixels apart, which also rounds the ends. At least one step keeps
    // the division valid when both ends coincide.
    void Line(glm::vec2 a, glm::vec2 b, float width, Rgb col) {
        const float len = glm::length(b - a);
        const int steps = std::max(1, static_cast<int>(len));
        for (int i = 0; i <= steps; ++i) Disc(a + (b - a) * (static_cast<float>(i) / steps), width * 0.5f, col);
    }
    bool Write(const std::string& file) const {
        return stbi_write_png(file.c_str(), size_, size_, 3, px_.data(), size_ * 3) != 0;
    }

private:
    void Put(int x, int y, Rgb c) {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(size_) + static_cast<std::size_t>(x)) * 3;
        px_[i] = c.r;
        px_[i + 1] = c.g;
        px_[i + 2] = c.b;
    }
    int size_;
    glm::vec2 mn_;
    float scale_;
    std::vector<std::uint8_t> px_;
};

}  // namespace

bool WritePreview(const path::RoadPath& road, const game::CurrentLevel& level, const std::string& file, int size) {
    const float length = road.length();
    std::vector<glm::vec3> samples;
    for (float d = 0.f; d <= length; d += 0.5f)
        samples.push_back(road.GetPointAtDistance(d, path::EndOfPathInstruction::Stop));
    // Keeps samples[0] below valid when the loop adds no point.
    if (samples.empty()) samples.push_back(glm::vec3(0.f));
    glm::vec2 mn(samples[0].x, samples[0].z), mx = mn;
    for (const auto& p : samples) {
        mn = glm::min(mn, glm::vec2(p.x, p.z));
        mx = glm::max(mx, glm::vec2(p.x, p.z));
    }
    const float margin = 8.f;
    mn -= glm::vec2(margin);
    mx += glm::vec2(margin);
    // The square image needs one extent for both axes. A straight road from z 0 to 100 at x 0
    // spans 16 by 116 with margins, so the extent is 116, the left edge moves from -8 to -58, and
    // 900 pixels give a scale of about 7.76.
    const float extent = std::max(mx.x - mn.x, mx.y - mn.y);
    // Centre the smaller side.
    mn -= (glm::vec2(extent) - (mx - mn)) * 0.5f;
    const float scale = static_cast<float>(size) / extent;
    Canvas c(size, mn, scale);
    const float roadPx = std::max(3.f, 2.6f * scale);
    for (std::size_t i = 1; i < samples.size(); ++i)
        c.Line(c.ToPixel(samples[i - 1]), c.ToPixel(samples[i]), roadPx, {150, 132, 110});

    // Draws a bar square to the road: a direction of (0, 0, 1) gives the side (1, 0, 0), so a half
    // width of 1.6 runs from x - 1.6 to x + 1.6.
    auto across = [&](float d, float halfWidth, float thick, Rgb col) {
        const glm::vec3 p = road.GetPointAtDistance(d, path::EndOfPathInstruction::Stop);
        const glm::vec3 dir = road.GetDirectionAtDistance(d, path::EndOfPathInstruction::Stop);
        const glm::vec3 side(dir.z, 0.f, -dir.x);
        c.Line(c.ToPixel(p - side * halfWidth), c.ToPixel(p + side * halfWidth), thick, col);
    };
    for (const auto& o : level.obstacles) {
        const game::ObstaclePrefabData* wall = o.obstacle.Get();
        // Brown is the default; an undestroyable wall is red even when it is up, and orange needs
        // a reference that resolves.
        Rgb col{120, 72, 36};
        if (o.walltype == game::WallType::Undestroyable)
            col = {214, 40, 40};
        else if (wall && wall->IsUp())
            col = {230, 150, 20};
        // The pixel minimum keeps walls visible when a long road makes the scale small.
        across(o.distanceFromStart, 1.6f, std::max(2.f, 0.3f * scale), col);
    }
    for (const auto& ref : level.coins)
        if (const game::CoinBehaviour* coin = ref.Get())
            c.Disc(c.ToPixel(road.GetPointAtDistance(coin->DistanceFromStart, path::EndOfPathInstruction::Stop)),
                   std::max(1.5f, 0.3f * scale), coin->IsUp ? Rgb{255, 236, 120} : Rgb{240, 190, 0});
    c.Disc(c.ToPixel(road.GetPointAtDistance(0.f, path::EndOfPathInstruction::Stop)), std::max(4.f, 1.5f * scale),
           {40, 160, 70});
    c.Disc(c.ToPixel(road.GetPointAtDistance(level.finishDist, path::EndOfPathInstruction::Stop)),
           std::max(4.f, 1.5f * scale), {20, 20, 20});
    if (const game::Key* key = level.key.Get()) {
        const glm::vec2 k =
            c.ToPixel(road.GetPointAtDistance(key->DistanceFromStart, path::EndOfPathInstruction::Stop));
        c.Disc(k, std::max(5.f, 1.8f * scale), {20, 90, 220});
        // Smaller than the blue disc at any scale, so a blue ring remains.
        c.Disc(k, std::max(2.f, 0.8f * scale), {255, 255, 255});
    }
    return c.Write(file);
}

}  // namespace tools
