#pragma once
// A Bezier path sampled into a polyline of nearly even spacing, answering distance queries.
// Every anchor is a vertex, so a query at an anchor's distance returns the anchor itself;
// within a segment the vertices are evenly spaced at no more than the requested spacing.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "path/BezierPath.h"
#include "path/EndOfPathInstruction.h"

namespace path {

class VertexPath {
public:
    /// Fine enough that a road band built on the vertices looks smooth.
    static constexpr float kDefaultSpacing = 0.2f;

    /// An empty path: length 0, every query answers the origin.
    VertexPath() = default;
    /// Samples the curve with vertices at most `spacing` apart (spacing must be > 0).
    explicit VertexPath(const BezierPath& bezier, float spacing = kDefaultSpacing);
    /// Samples another curve into the same buffers (as the constructor does, without
    /// allocating once they are large enough).
    void Rebuild(const BezierPath& bezier, float spacing = kDefaultSpacing);

    /// Length of the sampled polyline (closed paths include the closing segment).
    float length() const { return length_; }
    bool isClosedLoop() const { return closed_; }
    int NumPoints() const { return static_cast<int>(vertices_.size()); }
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    /// Unit tangent of the curve at each vertex.
    const std::vector<glm::vec3>& tangents() const { return tangents_; }
    /// Distance from the start at each vertex (the first is 0, the last is length()).
    const std::vector<float>& distances() const { return distances_; }
    /// Distance from the start at anchor k (a closed path's first anchor is at 0).
    float GetAnchorDistance(int k) const;

    /// The distance the rule maps d to, in [0, length()].
    float MapDistance(float d, EndOfPathInstruction rule) const;
    /// Position at road distance d; distances beyond the ends follow `rule`.
    glm::vec3 GetPointAtDistance(float d, EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    /// Unit direction of travel at road distance d (the curve's own direction, also when
    /// the reverse rule is running back).
    glm::vec3 GetDirectionAtDistance(float d, EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    struct Pose {
        glm::vec3 point;
        glm::vec3 direction;
    };
    /// GetPointAtDistance and GetDirectionAtDistance together, finding d's piece once.
    Pose GetPoseAtDistance(float d, EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    /// Orientation at road distance d: forward along the direction, up as close to world
    /// up as possible, so a flat path has no roll.
    glm::quat GetRotationAtDistance(float d, EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    /// Road distance of the path point nearest to p.
    float GetClosestDistanceAlongPath(const glm::vec3& p) const;
    /// The path point nearest to p.
    glm::vec3 GetClosestPointOnPath(const glm::vec3& p) const;

private:
    struct Hit {
        float distance;
        glm::vec3 point;
    };
    Hit Closest(const glm::vec3& p) const;
    void ScanChunk(std::size_t chunk, const glm::vec3& p, Hit& best, float& bestSq) const;
    void BuildChunks();

    // Runs of vertices with a bounding sphere, so a closest-point query skips far parts.
    struct Chunk {
        glm::vec3 center;
        float radius;
        std::size_t first;
        std::size_t last;  // the run covers the polyline pieces first .. last - 1
    };
    std::vector<Chunk> chunks_;
    // Index i of the polyline piece [i, i + 1] holding distance d, and the fraction along it.
    std::size_t Locate(float d, float& frac) const;
    // The piece the last query found, tried first by the next (so a path is queried from
    // one thread at a time).
    mutable std::size_t hint_ = 0;

    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> tangents_;
    std::vector<float> distances_;
    std::vector<float> anchorDistances_;
    float length_ = 0.f;
    bool closed_ = false;
};

}  // namespace path
