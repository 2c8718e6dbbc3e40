/*
 * Builds a random winding road by adding anchors until its measured length reaches the request,
 * then shortens the last step to fit and tests whether distant parts stay apart. Attempts draw
 * from one seeded generator, so each continues the random sequence while the same seed repeats the
 * whole result.
 */
#include "RoadDesigner.h"

#include <cmath>

#include "engine/Random.h"
#include "path/BezierPath.h"
#include "path/VertexPath.h"

namespace tools {

namespace {

constexpr float kAnchorStep = 12.f;
constexpr float kMaxTurnDegrees = 38.f;
constexpr float kApartAlongRoad = 40.f;
constexpr float kSampleStep = 2.f;

bool KeepsClear(const path::VertexPath& vp, float clearance) {
    std::vector<glm::vec2> samples;
    for (float d = 0.f; d <= vp.length(); d += kSampleStep) {
        const glm::vec3 p = vp.GetPointAtDistance(d, path::EndOfPathInstruction::Stop);
        samples.emplace_back(p.x, p.z);
    }
    // 40 units at 2 units per sample make 20 samples; closer pairs are neighbours along the road
    // and could fail merely for that.
    const auto apart = static_cast<std::size_t>(kApartAlongRoad / kSampleStep);
    for (std::size_t i = 0; i < samples.size(); ++i)
        for (std::size_t j = i + apart; j < samples.size(); ++j)
            if (glm::length(samples[i] - samples[j]) < clearance) return false;
    return true;
}

}  // namespace

float RoadLength(const std::vector<glm::vec3>& anchors) {
    if (anchors.size() < 2) return 0.f;
    return path::VertexPath(path::BezierPath(anchors, false)).length();
}

RoadDesign DesignRoad(float length, std::uint64_t seed, float clearance) {
    engine::Random random(seed);
    RoadDesign best;
    for (int attempt = 0; attempt < 400; ++attempt) {
        std::vector<glm::vec3> anchors{glm::vec3(0.f), glm::vec3(0.f, 0.f, kAnchorStep)};
        float heading = 0.f;  // degrees from +z towards +x
        // Carries 0.55 of the last turn into the next: after 20 degrees, a draw of -10 gives 11 -
        // 7.5 = 3.5.
        float turn = 0.f;
        float built = kAnchorStep;
        while (built < length) {
            // Turns drift smoothly so the road swings from side to side instead of zigzagging.
            turn = 0.55f * turn + random.Range(-kMaxTurnDegrees, kMaxTurnDegrees) * 0.75f;
            heading += turn;
            const float rad = glm::radians(heading);
            const float step = random.Range(kAnchorStep * 0.8f, kAnchorStep * 1.2f);
            anchors.push_back(anchors.back() + glm::vec3(std::sin(rad), 0.f, std::cos(rad)) * step);
            built = RoadLength(anchors);
        }
        // Pull the last anchor back along its step until the road is as long as asked.
        const glm::vec3 from = anchors[anchors.size() - 2], to = anchors.back();
        // Bisects the share of the last step to keep. hi moves only to shares that reach the
        // length, so ending on hi errs on the long side.
        float lo = 0.05f, hi = 1.f;
        for (int i = 0; i < 20; ++i) {
            const float mid = 0.5f * (lo + hi);
            anchors.back() = from + (to - from) * mid;
            (RoadLength(anchors) < length ? lo : hi) = mid;
        }
        anchors.back() = from + (to - from) * hi;
        const path::VertexPath vp(path::BezierPath(anchors, false));
        if (KeepsClear(vp, clearance)) return RoadDesign{anchors, vp.length()};
        // The first attempt is the fallback, returned after 400 failed clearance checks, so the
        // result may lack the clearance.
        if (best.anchors.empty()) best = RoadDesign{anchors, vp.length()};
    }
    return best;
}

}  // namespace tools
