/*
 * Resamples the vertex path before raising pathUpdated, so that listeners querying the road from
 * their handler already get the new curve.
 */
#include "path/RoadPath.h"

namespace path {

void RoadPath::SetBezierPath(BezierPath bezier) {
    bezier_ = std::move(bezier);
    TriggerPathUpdate();
}

void RoadPath::SetAnchors(const std::vector<glm::vec3>& anchors, bool closed) {
    SetBezierPath(BezierPath(anchors, closed));
}

void RoadPath::TriggerPathUpdate() {
    vertex_.Rebuild(bezier_, vertexSpacing);
    pathUpdated.Raise();
}

}  // namespace path
