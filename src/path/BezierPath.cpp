/*
 * Builds a smooth curve through anchor points by deriving the control points from the anchors
 * alone. Every change of shape ends in AutoSetControlPoints, so callers cannot set a handle
 * themselves. Anchors sit at every third index, and the index arithmetic throughout relies on that
 * layout. The two static evaluators work on the four points that GetPointsInSegment returns.
 */
#include "path/BezierPath.h"

#include <stdexcept>

namespace path {

namespace {

glm::vec3 Flat(glm::vec3 p) { return {p.x, 0.f, p.z}; }

// Unit vector or zero when v has no length (duplicated anchors).
glm::vec3 SafeNormalize(const glm::vec3& v) {
    const float l = glm::length(v);
    return l > 1e-6f ? v / l : glm::vec3(0.f);
}

}  // namespace

BezierPath::BezierPath(const std::vector<glm::vec3>& anchors, bool isClosed)
    : anchorCount_(static_cast<int>(anchors.size())), closed_(isClosed) {
    if (anchors.empty()) {
        closed_ = false;
        return;
    }
    const int segs = NumSegments();
    // Four anchors give 3 * 3 + 1 = 10 points when open and 3 * 4 = 12 when closed.
    points_.assign(static_cast<std::size_t>(3 * segs + (closed_ ? 0 : 1)), glm::vec3(0.f));
    for (int k = 0; k < anchorCount_; ++k)
        points_[static_cast<std::size_t>(3 * k)] = Flat(anchors[static_cast<std::size_t>(k)]);
    AutoSetControlPoints();
}

int BezierPath::NumSegments() const {
    if (anchorCount_ < 2) return 0;
    return closed_ ? anchorCount_ : anchorCount_ - 1;
}

std::array<glm::vec3, 4> BezierPath::GetPointsInSegment(int i) const {
    if (i < 0 || i >= NumSegments()) throw std::out_of_range("BezierPath: segment index");
    const auto n = points_.size();
    const auto b = static_cast<std::size_t>(3 * i);
    // Only the closing segment wraps: with 4 anchors in a closed path, segment 3 starts at 9 and
    // ends at 12 % 12 = 0.
    return {points_[b], points_[b + 1], points_[b + 2], points_[(b + 3) % n]};
}

void BezierPath::SetAnchor(int k, const glm::vec3& p) {
    if (k < 0 || k >= anchorCount_) throw std::out_of_range("BezierPath: anchor index");
    points_[static_cast<std::size_t>(3 * k)] = Flat(p);
    AutoSetControlPoints();
}

void BezierPath::SetClosed(bool closed) {
    if (closed == closed_ || anchorCount_ == 0) return;
    std::vector<glm::vec3> anchors;
    // Open and closed paths differ in point count, so the path is rebuilt from copied anchors
    // instead of being patched.
    for (int k = 0; k < anchorCount_; ++k) anchors.push_back(Anchor(k));
    *this = BezierPath(anchors, closed);
}

void BezierPath::AutoSetControlPoints() {
    const int n = anchorCount_;
    if (n < 2) return;
    const std::size_t count = points_.size();
    // Wraps indices both ways, because anchor 0 of a closed path has its incoming handle at -1,
    // the last point.
    auto at = [&](int idx) -> glm::vec3& {
        return points_[static_cast<std::size_t>((idx % static_cast<int>(count) + static_cast<int>(count)) %
                                                static_cast<int>(count))];
    };
    for (int k = 0; k < n; ++k) {
        const bool first = k == 0, last = k == n - 1;
        const glm::vec3 a = Anchor(k);
        const bool hasPrev = closed_ || !first, hasNext = closed_ || !last;
        const glm::vec3 prev = hasPrev ? Anchor((k - 1 + n) % n) : a;
        const glm::vec3 next = hasNext ? Anchor((k + 1) % n) : a;
        const float dPrev = glm::length(prev - a), dNext = glm::length(next - a);
        // The tangent bisects the corner, so both handles share one line and the curve
        // stays smooth; each handle reaches a fraction of its own neighbour's distance.
        glm::vec3 dir;
        // For anchors (0,0), (10,0), (10,10) in x-z, the middle tangent is (0.71, 0.71), and its
        // handles land 3.5 away at about (12.47, 2.47) and (7.53, -2.47). If both neighbours lie
        // in the same direction, the tangent is zero and both handles fall on the anchor.
        if (hasPrev && hasNext)
            dir = SafeNormalize(SafeNormalize(next - a) - SafeNormalize(prev - a));
        else
            dir = hasNext ? SafeNormalize(next - a) : SafeNormalize(a - prev);
        if (hasNext) at(3 * k + 1) = a + dir * dNext * kControlSpacing;
        if (hasPrev) at(3 * k - 1) = a - dir * dPrev * kControlSpacing;
    }
    // Open ends: aim the end handles at the neighbouring handle, which keeps the end
    // segments from bulging when the second anchor turns sharply.
    if (!closed_) {
        const glm::vec3 a0 = Anchor(0), aN = Anchor(n - 1);
        if (n > 2) {
            at(1) = a0 + (at(2) - a0) * 0.5f;
            at(3 * (n - 1) - 1) = aN + (at(3 * (n - 1) - 2) - aN) * 0.5f;
        } else {
            // Handles at one and two thirds make the segment a straight line along which t
            // advances evenly.
            at(1) = a0 + (aN - a0) / 3.f;
            at(2) = a0 + (aN - a0) * (2.f / 3.f);
        }
    }
}

glm::vec3 BezierPath::Evaluate(const std::array<glm::vec3, 4>& p, float t) {
    const float u = 1.f - t;
    return u * u * u * p[0] + 3.f * u * u * t * p[1] + 3.f * u * t * t * p[2] + t * t * t * p[3];
}

glm::vec3 BezierPath::EvaluateDerivative(const std::array<glm::vec3, 4>& p, float t) {
    const float u = 1.f - t;
    // Gives zero at an end whose handle coincides with its anchor, so callers that need a
    // direction must have a fallback.
    return 3.f * u * u * (p[1] - p[0]) + 6.f * u * t * (p[2] - p[1]) + 3.f * t * t * (p[3] - p[2]);
}

}  // namespace path
