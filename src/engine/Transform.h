#pragma once
// Position, rotation and scale of a game object, relative to its parent.
// Space is y up, left-handed (x right, z forward); Euler angles are degrees
// applied z, then x, then y.
//
// The world pose (matrix, position, rotation, scale, inverse) is cached and worked out on
// the first query after a change; a change of a transform's local pose or parent clears
// the caches of its whole subtree.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

/// One part of a transform's local pose: reads as the glm value it holds, and assigning it
/// (=, +=, -=, *=, /=) tells its transform. Assign whole values: a write to one coordinate
/// (localPosition.x = ...) is not seen, and Debug builds stop at the next stale query.
template <class V>
class TransformValue : public V {
public:
    // A copy is a plain value, tied to no transform.
    TransformValue(const TransformValue& o) : V(o) {}
    TransformValue& operator=(const TransformValue& o) { return *this = static_cast<const V&>(o); }
    TransformValue& operator=(const V& v) {
        V::operator=(v);
        Changed();
        return *this;
    }
    template <class U>
    TransformValue& operator+=(const U& u) {
        V::operator+=(u);
        Changed();
        return *this;
    }
    template <class U>
    TransformValue& operator-=(const U& u) {
        V::operator-=(u);
        Changed();
        return *this;
    }
    template <class U>
    TransformValue& operator*=(const U& u) {
        V::operator*=(u);
        Changed();
        return *this;
    }
    template <class U>
    TransformValue& operator/=(const U& u) {
        V::operator/=(u);
        Changed();
        return *this;
    }

private:
    friend class Transform;
    TransformValue(Transform* owner, const V& v) : V(v), owner_(owner) {}
    void Changed();
    Transform* owner_ = nullptr;
};

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    TransformValue<glm::vec3> localPosition{this, glm::vec3(0.f)};
    TransformValue<glm::quat> localRotation{this, glm::quat(1.f, 0.f, 0.f, 0.f)};
    TransformValue<glm::vec3> localScale{this, glm::vec3(1.f)};

    /// Reparents; keeps the world pose when worldPositionStays.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const {
        if (holes_) CloseHoles();
        return children_;
    }
    std::size_t childCount() const { return children().size(); }
    Transform* GetChild(std::size_t i) const { return children().at(i); }
    /// First direct child with this name, or null.
    Transform* Find(const std::string& name) const;
    void SetSiblingIndex(std::size_t index);
    std::size_t GetSiblingIndex() const;

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const { return ToEuler(rotation()); }
    void SetEulerAngles(const glm::vec3& e) { SetRotation(FromEuler(e)); }
    glm::vec3 localEulerAngles() const { return ToEuler(localRotation); }
    void SetLocalEulerAngles(const glm::vec3& e) { localRotation = FromEuler(e); }
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localToWorldMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    /// Turns so that forward points at target (up hint y).
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    /// Degrees -> quaternion, z then x then y.
    static glm::quat FromEuler(const glm::vec3& degrees);
    /// Quaternion -> degrees in [0, 360), the inverse of FromEuler.
    static glm::vec3 ToEuler(const glm::quat& q);
    /// ToEuler(q).y alone, the same bits, for a reader of the heading only.
    static float EulerYaw(const glm::quat& q);
    /// Rotation whose forward is dir and whose up is as close to up as possible.
    static glm::quat LookRotation(const glm::vec3& dir, const glm::vec3& up = glm::vec3(0, 1, 0));
    /// FromEuler(pitch, yaw, 0) whose forward is dir: a turn without roll, built from dir's own
    /// angles (no matrix); the same rotation as dropping the roll of LookRotation(dir), within
    /// rounding. Identity for a zero dir, LookRotation's for a vertical one.
    static glm::quat HeadingRotation(const glm::vec3& dir);

private:
    friend class GameObject;
    friend class Scene;
    template <class V>
    friend class TransformValue;
    // O(1): the child's slot is cleared and the holes are closed at the next read of the
    // list, so a teardown of many children stays linear.
    void DetachChild(Transform* child);
    void CloseHoles() const;
    // Clears the cached world pose of this subtree.
    void Dirty();
    // A write of the local pose: forgets its kind too.
    void LocalChanged() {
        localKind_ = 0;
        Dirty();
    }
    const glm::mat4& World() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    mutable std::vector<Transform*> children_;  // null where a child left (holes_)
    mutable std::uint32_t holes_ = 0;
    mutable std::uint32_t slot_ = 0;  // index in the parent's children_

    // The cache; a node with nothing cached has nothing cached below it either. kPlain comes
    // with kMatrix: world_ is finite with no -0 in its first three columns, so an unturned
    // child composes with it without the 4x4 product.
    enum : std::uint8_t { kMatrix = 1, kInverse = 2, kPosition = 4, kRotation = 8, kScale = 16, kPlain = 32 };
    mutable std::uint8_t cached_ = 0;
    // What World() found the local pose to be, kept until the local pose is written.
    enum : std::uint8_t { kKindKnown = 1, kUnturned = 2, kUnscaled = 4 };
    mutable std::uint8_t localKind_ = 0;
    mutable glm::vec3 worldPosition_{0.f};
    mutable glm::quat worldRotation_{1.f, 0.f, 0.f, 0.f};
    mutable glm::vec3 worldScale_{1.f};
    mutable glm::mat4 world_{1.f};
    mutable glm::mat4 inverse_{1.f};
};

template <class V>
void TransformValue<V>::Changed() {
    if (owner_) owner_->LocalChanged();
}

}  // namespace engine
