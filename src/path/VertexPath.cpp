/*
 * Samples a Bezier path into a polyline with near-even spacing and answers queries by distance
 * along it or by nearest position. Rebuild fills parallel arrays of vertices, tangents and
 * cumulative distances, then groups the pieces into runs with bounding spheres. Distance queries
 * pass through MapDistance, which brings any input into the path's range, and then Locate, which
 * finds the piece and the fraction within it. Nearest-point queries use the spheres to skip runs
 * that are too far away. The distance queries share a cursor, hint_, which even const calls
 * update.
 */
#include "path/VertexPath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/Transform.h"

namespace path {

namespace {

// Steps of the fine table used to measure arc length inside one segment.
constexpr int kMeasureSteps = 64;

// The fallback covers vectors too short to have a direction, such as the derivative where a handle
// lies on its anchor.
glm::vec3 UnitOr(const glm::vec3& v, const glm::vec3& fallback) {
    const float l = glm::length(v);
    return l > 1e-6f ? v / l : fallback;
}

}  // namespace

VertexPath::VertexPath(const BezierPath& bezier, float spacing) { Rebuild(bezier, spacing); }

void VertexPath::Rebuild(const BezierPath& bezier, float spacing) {
    // Written as a negation so that NaN is refused too. It throws before anything is cleared, so
    // the previous path survives.
    if (!(spacing > 0.f)) throw std::invalid_argument("VertexPath: spacing must be positive");
    // Emptied, not freed: a level's road is sampled into the previous level's buffers.
    vertices_.clear();
    tangents_.clear();
    distances_.clear();
    anchorDistances_.clear();
    chunks_.clear();
    hint_ = 0;
    length_ = 0.f;
    closed_ = bezier.IsClosed();
    if (bezier.NumAnchorPoints() == 0) return;
    const int segs = bezier.NumSegments();
    // A lone anchor still answers queries: one vertex, length 0 and a fixed forward tangent. No
    // chunks are built, which Closest checks for.
    if (segs == 0) {
        vertices_.push_back(bezier.GetAnchor(0));
        tangents_.push_back(glm::vec3(0, 0, 1));
        distances_.push_back(0.f);
        anchorDistances_.push_back(0.f);
        return;
    }

    glm::vec3 lastTangent(0, 0, 1);
    // Distances add up the straight lines between stored vertices, so they agree with the linear
    // interpolation done by the queries. A point without a usable derivative inherits the previous
    // tangent.
    auto push = [&](const glm::vec3& p, const glm::vec3& d) {
        lastTangent = UnitOr(d, lastTangent);
        if (!vertices_.empty()) length_ += glm::distance(vertices_.back(), p);
        vertices_.push_back(p);
        tangents_.push_back(lastTangent);
        distances_.push_back(length_);
    };

    std::array<float, kMeasureSteps + 1> arc{};
    for (int s = 0; s < segs; ++s) {
        const auto seg = bezier.GetPointsInSegment(s);
        // Arc length table over t, then even steps in arc length mapped back to t.
        arc[0] = 0.f;
        glm::vec3 prev = seg[0];
        for (int i = 1; i <= kMeasureSteps; ++i) {
            const glm::vec3 p = BezierPath::Evaluate(seg, static_cast<float>(i) / kMeasureSteps);
            arc[static_cast<std::size_t>(i)] = arc[static_cast<std::size_t>(i - 1)] + glm::distance(prev, p);
            prev = p;
        }
        const float segLen = arc.back();
        // Rounded up so that no step exceeds the spacing: a segment of length 1 with spacing 0.3
        // gets 4 pieces of 0.25. A zero-length segment still gets one piece.
        const int pieces = std::max(1, static_cast<int>(std::ceil(segLen / spacing)));
        anchorDistances_.push_back(length_);
        // Later segments skip their start, because the previous segment has already pushed that
        // anchor as its end.
        if (s == 0) push(seg[0], BezierPath::EvaluateDerivative(seg, 0.f));
        // j carries over between steps: targets only grow, so one pass through the table serves
        // the whole segment.
        std::size_t j = 1;
        for (int k = 1; k < pieces; ++k) {
            const float target = segLen * static_cast<float>(k) / static_cast<float>(pieces);
            while (j < arc.size() - 1 && arc[j] < target) ++j;
            const float a0 = arc[j - 1], a1 = arc[j];
            // Interpolates t between two table entries: a target halfway between entries 9 and 10
            // gives t = 9.5 / 64. Equal entries would divide by zero, so they use the lower one.
            const float f = a1 > a0 ? (target - a0) / (a1 - a0) : 0.f;
            const float t = (static_cast<float>(j - 1) + f) / kMeasureSteps;
            push(BezierPath::Evaluate(seg, t), BezierPath::EvaluateDerivative(seg, t));
        }
        // The segment's end anchor exactly (for a closed path the last equals the first).
        push(seg[3], BezierPath::EvaluateDerivative(seg, 1.f));
    }
    // An open path needs an entry for its final anchor. A closed one ends back at anchor 0,
    // already listed at distance 0.
    if (!closed_) anchorDistances_.push_back(length_);
    BuildChunks();
}

void VertexPath::BuildChunks() {
    constexpr std::size_t kRun = 32;
    // Neighbouring runs share their boundary vertex, so each piece belongs to exactly one run: 70
    // vertices give runs 0-32, 32-64 and 64-69.
    for (std::size_t first = 0; first + 1 < vertices_.size(); first += kRun) {
        const std::size_t last = std::min(first + kRun, vertices_.size() - 1);
        glm::vec3 mn = vertices_[first], mx = vertices_[first];
        for (std::size_t i = first; i <= last; ++i) {
            mn = glm::min(mn, vertices_[i]);
            mx = glm::max(mx, vertices_[i]);
        }
        const glm::vec3 c = (mn + mx) * 0.5f;
        float r = 0.f;
        // The sphere holds every vertex of the run and, being convex, the straight pieces between
        // them, which is what lets Closest use it as a bound.
        for (std::size_t i = first; i <= last; ++i) r = std::max(r, glm::distance(c, vertices_[i]));
        chunks_.push_back({c, r, first, last});
    }
}

// Throws std::out_of_range for an index without an entry.
float VertexPath::GetAnchorDistance(int k) const { return anchorDistances_.at(static_cast<std::size_t>(k)); }

float VertexPath::MapDistance(float d, EndOfPathInstruction rule) const {
    // A path without length would divide by zero in fmod. Non-finite input gives the start under
    // every rule, even Stop.
    if (length_ <= 0.f || !std::isfinite(d)) return 0.f;
    switch (rule) {
        case EndOfPathInstruction::Loop: {
            // On a path of length 10, 25 maps to 5 and -3 to 7. Exactly 10 maps to 0, the start.
            float m = std::fmod(d, length_);
            if (m < 0.f) m += length_;
            // fmod of a value just below a multiple can round up to length_ itself.
            return std::min(m, length_);
        }
        case EndOfPathInstruction::Reverse: {
            // One period is a full trip there and back: on a path of length 10, 13 maps to 7, 25
            // to 5 and -3 to 3.
            float m = std::fmod(std::fabs(d), 2.f * length_);
            return m > length_ ? 2.f * length_ - m : m;
        }
        case EndOfPathInstruction::Stop:
            break;
    }
    return std::clamp(d, 0.f, length_);
}

std::size_t VertexPath::Locate(float d, float& frac) const {
    // First vertex beyond d; the piece ends there. The distances never decrease, so when d
    // lies in the piece of the last query or the next one (a follower moving on a frame at a
    // time) that is the vertex, the one a search would find.
    const std::size_t n = distances_.size();
    // Needs at least two vertices, which every caller checks first, and d already mapped into the
    // path's range.
    const std::size_t h = hint_;
    std::size_t hi;
    if (h + 1 < n && distances_[h] <= d && d < distances_[h + 1])
        hi = h + 1;
    else if (h + 2 < n && distances_[h + 1] <= d && d < distances_[h + 2])
        hi = h + 2;
    else
        hi = static_cast<std::size_t>(std::upper_bound(distances_.begin(), distances_.end(), d) - distances_.begin());
    // At the very end the search finds no vertex beyond d, so the clamp picks the last piece. With
    // distances 0, 1, 2, 3, a d of 3 gives piece 2 with fraction 1, and 1.5 gives piece 1 with
    // fraction 0.5.
    hi = std::clamp<std::size_t>(hi, 1, n - 1);
    hint_ = hi - 1;
    const std::size_t lo = hi - 1;
    const float span = distances_[hi] - distances_[lo];
    frac = span > 0.f ? std::clamp((d - distances_[lo]) / span, 0.f, 1.f) : 0.f;
    return lo;
}

glm::vec3 VertexPath::GetPointAtDistance(float d, EndOfPathInstruction rule) const {
    if (vertices_.empty()) return glm::vec3(0.f);
    if (vertices_.size() == 1) return vertices_[0];
    float f;
    const std::size_t i = Locate(MapDistance(d, rule), f);
    return glm::mix(vertices_[i], vertices_[i + 1], f);
}

glm::vec3 VertexPath::GetDirectionAtDistance(float d, EndOfPathInstruction rule) const {
    if (vertices_.size() < 2) return glm::vec3(0, 0, 1);
    float f;
    const std::size_t i = Locate(MapDistance(d, rule), f);
    // Blending two unit tangents shortens the result, and opposite ones can cancel out, so it is
    // normalised again with the piece's first tangent as fallback.
    return UnitOr(glm::mix(tangents_[i], tangents_[i + 1], f), tangents_[i]);
}

VertexPath::Pose VertexPath::GetPoseAtDistance(float d, EndOfPathInstruction rule) const {
    if (vertices_.size() < 2) return Pose{GetPointAtDistance(d, rule), GetDirectionAtDistance(d, rule)};
    float f;
    // One lookup serves both position and direction, with the same results as the two separate
    // queries.
    const std::size_t i = Locate(MapDistance(d, rule), f);
    return Pose{glm::mix(vertices_[i], vertices_[i + 1], f),
                UnitOr(glm::mix(tangents_[i], tangents_[i + 1], f), tangents_[i])};
}

glm::quat VertexPath::GetRotationAtDistance(float d, EndOfPathInstruction rule) const {
    // The curve lies flat at y = 0, so the direction is horizontal and never parallel to the up
    // vector.
    return engine::Transform::LookRotation(GetDirectionAtDistance(d, rule), glm::vec3(0, 1, 0));
}

void VertexPath::ScanChunk(std::size_t chunk, const glm::vec3& p, Hit& best, float& bestSq) const {
    const Chunk& ch = chunks_[chunk];
    for (std::size_t i = ch.first; i < ch.last; ++i) {
        const glm::vec3 a = vertices_[i], ab = vertices_[i + 1] - a;
        const float len2 = glm::dot(ab, ab);
        // Projects p onto the piece and clamps to its ends. For a piece from x = 0 to x = 4 and p
        // at x = 1, z = 3, t is 4 / 16 = 0.25 and the squared distance is 9. Zero-length pieces
        // use their start.
        const float t = len2 > 0.f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
        const glm::vec3 q = a + ab * t;
        const float dsq = glm::dot(p - q, p - q);
        const float d = distances_[i] + (distances_[i + 1] - distances_[i]) * t;
        // Equal distances go to the earlier point, whatever order the runs are scanned in.
        if (dsq < bestSq || (dsq == bestSq && d < best.distance)) {
            bestSq = dsq;
            best = {d, q};
        }
    }
}

VertexPath::Hit VertexPath::Closest(const glm::vec3& p) const {
    if (vertices_.empty()) return {0.f, glm::vec3(0.f)};
    if (chunks_.empty()) return {0.f, vertices_[0]};
    // No point of the run can be nearer than this. It is 0 when p is inside the sphere.
    auto lowerBound = [&](const Chunk& c) { return std::max(0.f, glm::distance(p, c.center) - c.radius); };
    // Scan the most promising run first for a tight bound, then only runs that could beat it.
    std::size_t start = 0;
    float startBound = std::numeric_limits<float>::max();
    for (std::size_t k = 0; k < chunks_.size(); ++k) {
        const float b = lowerBound(chunks_[k]);
        if (b < startBound) {
            startBound = b;
            start = k;
        }
    }
    Hit best{std::numeric_limits<float>::max(), vertices_[0]};
    float bestSq = std::numeric_limits<float>::max();
    ScanChunk(start, p, best, bestSq);
    for (std::size_t k = 0; k < chunks_.size(); ++k) {
        if (k == start) continue;
        const float b = lowerBound(chunks_[k]);
        // Strictly greater, so a run that could only tie is still scanned and the earlier point
        // can win.
        if (b * b > bestSq) continue;
        ScanChunk(k, p, best, bestSq);
    }
    return best;
}

float VertexPath::GetClosestDistanceAlongPath(const glm::vec3& p) const { return Closest(p).distance; }

glm::vec3 VertexPath::GetClosestPointOnPath(const glm::vec3& p) const { return Closest(p).point; }

}  // namespace path
