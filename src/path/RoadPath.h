#pragma once
// The level's road: holds the current Bezier curve and its sampled vertex path, and tells
// listeners when the curve was replaced. Points are in world space; the object's own
// transform does not move the path.
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "path/BezierPath.h"
#include "path/VertexPath.h"

namespace path {

class RoadPath : public engine::Component {
public:
    /// Raised after every rebuild of the vertex path, once the new curve is in place.
    engine::Event<> pathUpdated;
    /// Vertex spacing used by the next rebuild.
    float vertexSpacing = VertexPath::kDefaultSpacing;

    /// Replaces the curve, samples it and raises pathUpdated.
    void SetBezierPath(BezierPath bezier);
    /// Same as SetBezierPath(BezierPath(anchors, closed)).
    void SetAnchors(const std::vector<glm::vec3>& anchors, bool closed);
    /// Samples the current curve again (after a spacing change) and raises pathUpdated.
    void TriggerPathUpdate();

    const BezierPath& bezierPath() const { return bezier_; }
    const VertexPath& path() const { return vertex_; }

    // Shorthands for the vertex path's queries.
    float length() const { return vertex_.length(); }
    glm::vec3 GetPointAtDistance(float d, EndOfPathInstruction rule = EndOfPathInstruction::Loop) const {
        return vertex_.GetPointAtDistance(d, rule);
    }
    VertexPath::Pose GetPoseAtDistance(float d, EndOfPathInstruction rule = EndOfPathInstruction::Loop) const {
        return vertex_.GetPoseAtDistance(d, rule);
    }
    glm::quat GetRotationAtDistance(float d, EndOfPathInstruction rule = EndOfPathInstruction::Loop) const {
        return vertex_.GetRotationAtDistance(d, rule);
    }
    glm::vec3 GetDirectionAtDistance(float d, EndOfPathInstruction rule = EndOfPathInstruction::Loop) const {
        return vertex_.GetDirectionAtDistance(d, rule);
    }
    float GetClosestDistanceAlongPath(const glm::vec3& p) const { return vertex_.GetClosestDistanceAlongPath(p); }

private:
    BezierPath bezier_;
    VertexPath vertex_;
};

}  // namespace path
