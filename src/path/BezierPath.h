#pragma once
// A chain of cubic Bezier segments through anchor points in the horizontal x-z plane.
// Points are stored anchor, control, control, anchor, ...; a closed path adds the two
// control points of the segment that joins the last anchor back to the first.
#include <array>
#include <glm/glm.hpp>
#include <vector>

namespace path {

class BezierPath {
public:
    /// An empty path (no anchors).
    BezierPath() = default;
    /// Curve through the anchors in order; y is dropped so the path lies at y = 0.
    /// Control points are placed automatically so the curve is smooth at every anchor.
    BezierPath(const std::vector<glm::vec3>& anchors, bool isClosed);

    /// Every point: anchor, control, control, anchor, ...
    const std::vector<glm::vec3>& points() const { return points_; }
    int NumPoints() const { return static_cast<int>(points_.size()); }
    /// Point by index in the list above; anchor k is at index 3 * k.
    const glm::vec3& GetPoint(int i) const { return points_.at(static_cast<std::size_t>(i)); }
    int NumAnchorPoints() const { return anchorCount_; }
    glm::vec3 GetAnchor(int k) const { return GetPoint(3 * k); }
    int NumSegments() const;
    bool IsClosed() const { return closed_; }

    /// The four points of segment i: anchor, control, control, next anchor.
    std::array<glm::vec3, 4> GetPointsInSegment(int i) const;

    /// Moves anchor k (y dropped) and places every control point again.
    void SetAnchor(int k, const glm::vec3& p);
    /// Opens or closes the path and places every control point again.
    void SetClosed(bool closed);

    /// Cubic Bezier through p0..p3 at t in [0, 1].
    static glm::vec3 Evaluate(const std::array<glm::vec3, 4>& p, float t);
    /// Derivative of the cubic at t (not normalised).
    static glm::vec3 EvaluateDerivative(const std::array<glm::vec3, 4>& p, float t);

    /// How far control points reach, as a fraction of the distance to the neighbouring anchor.
    static constexpr float kControlSpacing = 0.35f;

private:
    void AutoSetControlPoints();
    glm::vec3 Anchor(int k) const { return points_[static_cast<std::size_t>(3 * k)]; }

    std::vector<glm::vec3> points_;
    int anchorCount_ = 0;
    bool closed_ = false;
};

}  // namespace path
