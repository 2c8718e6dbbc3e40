#include "engine/Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {

namespace {

// v - v is +0 where v is finite and NaN elsewhere: one sum and compare for all the parts.
bool Finite(const glm::vec3& v) {
    const glm::vec3 z = v - v;
    return z.x + z.y + z.z == 0.f;
}

using math::Bits;

// GLM's own expression, out of line so that the cases built below stay short.
[[gnu::noinline]] glm::mat4 GlmLocalMatrix(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
    return glm::translate(glm::mat4(1.f), p) * glm::mat4_cast(q) * glm::scale(glm::mat4(1.f), s);
}

// translate(I, p) * mat4_cast(q) * scale(I, s), to the bit. GLM's two 4x4 products are
// mostly products with an exact 0 or 1; for the poses a run frame recomputes, an unturned
// part (the identity rotation) and the hero turned about y alone (x and z of q are +0), the
// result is built directly. With finite values and a scale without a negative sign:
//  - T's translation is p + 0 (its sums end with the +0 of I: -0 becomes +0);
//  - each sum of the products has one term that is not a product with 0, r[j][i] s[j], and is
//    that term where it is not 0;
//  - a zero entry is -0 only when all the terms of its sum are -0; in the two cases below
//    each such sum has a +0 term (a 1 of r times the +0 of S in its row, or a +0 of T * R
//    where r's column holds a 1), so every zero is +0, as are the zeros of row 3.
// An entry that would be 0 otherwise (a zero scale of a turned part), any other rotation and
// non-finite values take GLM's expression. Written into m (the cache itself); true for the two
// built cases, whose result is finite with no -0 (a plain world, see ComposeUnturned).
bool LocalMatrix(const glm::vec3& p, const glm::quat& q, const glm::vec3& s, glm::mat4& m) {
    if (!std::signbit(s.x) && !std::signbit(s.y) && !std::signbit(s.z) && Finite(s) && Finite(p) && Bits(q.x) == 0 &&
        Bits(q.z) == 0) {
        m = glm::mat4(0.f);
        m[3] = glm::vec4(p + glm::vec3(0.f), 1.f);
        if (q.w == 1.f && Bits(q.y) == 0) {  // the identity: r is I with +0 off the diagonal
            m[0][0] = s.x;
            m[1][1] = s.y;
            m[2][2] = s.z;
            return true;
        }
        // About y: r's 1 at [1][1], its +-0 at [0][1], [1][0], [1][2], [2][1]. The entries
        // used are mat3_cast's own expressions with its products of x and z, which are +0.
        const float qyy = q.y * q.y, qwy = q.w * q.y;
        m[0][0] = (1.f - 2.f * (qyy + 0.f)) * s.x;
        m[0][2] = (2.f * (0.f - qwy)) * s.x;
        m[1][1] = (1.f - 2.f * (0.f + 0.f)) * s.y;
        m[2][0] = (2.f * (0.f + qwy)) * s.z;
        m[2][2] = (1.f - 2.f * (0.f + qyy)) * s.z;
        const float check = (((m[0][0] * m[0][2]) * m[1][1]) * m[2][0]) * m[2][2];
        if (check != 0.f && std::isfinite(check)) return true;
    }
    m = GlmLocalMatrix(p, q, s);
    return false;
}

bool NoNegativeZero(const glm::vec4& c) {
    return Bits(c.x) != 0x80000000u && Bits(c.y) != 0x80000000u && Bits(c.z) != 0x80000000u && Bits(c.w) != 0x80000000u;
}
bool Finite(const glm::vec4& c) {
    const glm::vec4 z = c - c;
    return (z.x + z.y) + (z.z + z.w) == 0.f;
}

// world * LocalMatrix(p, identity, s) without GLM's 4x4 product, to the bit, for a world that
// is finite with no -0 in its first three columns (a plain one) and a local pose that takes
// LocalMatrix's unturned case (finite, a scale without a negative sign). Column j < 3 of the
// product is ((w0 m[j][0] + w1 m[j][1]) + w2 m[j][2]) + w3 m[j][3]: one term w[j] s[j] and
// three products of finite values with the +0 of the local matrix, zeros that leave a sum
// alone unless it is -0 (w[j] s[j] is w[j] itself for a scale of 1); column 3 is GLM's own
// sums with the local translation p + 0 and w3 * 1 = w3. False (out untouched) where a column
// would hold a -0 or an infinity; `plain` tells whether out is plain in turn.
bool ComposeUnturned(const glm::mat4& w, const glm::vec3& p, const glm::vec3& s, bool unscaled, glm::mat4& out,
                     bool& plain) {
    if (unscaled) {
        out[0] = w[0];
        out[1] = w[1];
        out[2] = w[2];
    } else {
        glm::vec4 c[3] = {w[0], w[1], w[2]};
        for (int j = 0; j < 3; ++j)
            if (s[j] != 1.f) {
                c[j] *= s[j];
                if (!NoNegativeZero(c[j]) || !Finite(c[j])) return false;
            }
        out[0] = c[0];
        out[1] = c[1];
        out[2] = c[2];
    }
    const glm::vec3 t = p + glm::vec3(0.f);
    out[3] = w[0] * t.x + w[1] * t.y + w[2] * t.z + w[3];
    plain = Finite(out[3]);
    return true;
}

}  // namespace

#ifndef NDEBUG
namespace {
// The world pose worked out afresh, for the Debug builds' check of the cache.
glm::mat4 FreshWorld(const Transform& t) {
    const glm::mat4 m = glm::translate(glm::mat4(1.f), glm::vec3(t.localPosition)) * glm::mat4_cast(t.localRotation) *
                        glm::scale(glm::mat4(1.f), glm::vec3(t.localScale));
    return t.parent() ? FreshWorld(*t.parent()) * m : m;
}
glm::quat FreshRotation(const Transform& t) {
    return t.parent() ? FreshRotation(*t.parent()) * t.localRotation : glm::quat(t.localRotation);
}
glm::vec3 FreshScale(const Transform& t) {
    return t.parent() ? FreshScale(*t.parent()) * t.localScale : glm::vec3(t.localScale);
}
template <class T>
void ExpectCached(const T& cached, const T& fresh) {
    // Bitwise, so a NaN equals itself. A difference is a local pose changed behind the
    // cache's back (one coordinate written: assign the whole value instead).
    assert(std::memcmp(&cached, &fresh, sizeof(T)) == 0 && "stale world pose");
    (void)cached;
    (void)fresh;
}
}  // namespace
#define SMASHWAY_EXPECT_CACHED(cached, fresh) ExpectCached(cached, fresh)
#else
#define SMASHWAY_EXPECT_CACHED(cached, fresh) ((void)0)
#endif

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    const bool wasActive = owner_ && owner_->activeInHierarchy();
    if (parent_) parent_->DetachChild(this);
    parent_ = parent;
    if (parent_) {
        slot_ = static_cast<std::uint32_t>(parent_->children_.size());
        parent_->children_.push_back(this);
    }
    Dirty();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.f);
        localScale =
            glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    if (owner_) {
        owner_->RefreshActive();
        owner_->PropagateActivity(wasActive);
    }
}

Transform* Transform::Find(const std::string& name) const {
    for (Transform* c : children())
        if (c->owner_ && c->owner_->name == name) return c;
    return nullptr;
}

void Transform::CloseHoles() const {
    std::size_t n = 0;
    for (Transform* c : children_) {
        if (!c) continue;
        c->slot_ = static_cast<std::uint32_t>(n);
        children_[n++] = c;
    }
    children_.resize(n);
    holes_ = 0;
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    if (parent_->holes_) parent_->CloseHoles();
    const std::size_t from = slot_;
    s.erase(s.begin() + static_cast<std::ptrdiff_t>(from));
    index = std::min(index, s.size());
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(index), this);
    for (std::size_t i = std::min(from, index); i <= std::max(from, index); ++i)
        s[i]->slot_ = static_cast<std::uint32_t>(i);
}

std::size_t Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    if (parent_->holes_) parent_->CloseHoles();
    return slot_;
}

void Transform::DetachChild(Transform* child) {
    if (child->slot_ < children_.size() && children_[child->slot_] == child) {
        children_[child->slot_] = nullptr;
        ++holes_;
    }
}

void Transform::Dirty() {
    if (!cached_) return;
    cached_ = 0;
    for (Transform* c : children_)
        if (c) c->Dirty();
}

const glm::mat4& Transform::World() const {
    if (!(cached_ & kMatrix)) {
        bool plain = false;
        if (!parent_) {
            plain = LocalMatrix(localPosition, localRotation, localScale, world_);
        } else {
            const glm::mat4& pw = parent_->World();
            // An unturned part under a plain world (the hero's model root, its skin and body).
            if (!(localKind_ & kKindKnown)) {
                const glm::quat& q = localRotation;
                const glm::vec3& sc = localScale;
                const bool unturned = q.w == 1.f && Bits(q.x) == 0 && Bits(q.y) == 0 && Bits(q.z) == 0 &&
                                      !std::signbit(sc.x) && !std::signbit(sc.y) && !std::signbit(sc.z) && Finite(sc) &&
                                      Finite(localPosition);
                localKind_ = static_cast<std::uint8_t>(kKindKnown | (unturned ? kUnturned : 0) |
                                                       (sc == glm::vec3(1.f) ? kUnscaled : 0));
            }
            if (!((parent_->cached_ & kPlain) && (localKind_ & kUnturned) &&
                  ComposeUnturned(pw, localPosition, localScale, localKind_ & kUnscaled, world_, plain))) {
                glm::mat4 m;
                LocalMatrix(localPosition, localRotation, localScale, m);
                world_ = pw * m;
                plain = false;
            }
        }
        cached_ |= plain ? kMatrix | kPlain : kMatrix;
    }
    SMASHWAY_EXPECT_CACHED(world_, FreshWorld(*this));
    return world_;
}

glm::mat4 Transform::localToWorldMatrix() const { return World(); }

// Roots cache their local values too: a node with nothing cached must have nothing cached
// below it, for Dirty to stop there.
glm::vec3 Transform::position() const {
    if (!(cached_ & kPosition)) {
        if (parent_) {
            // The parent's matrix first: the local point is then read after the call, not kept across it.
            const glm::mat4& w = parent_->World();
            worldPosition_ = glm::vec3(w * glm::vec4(localPosition, 1.f));
        } else {
            worldPosition_ = localPosition;
        }
        cached_ |= kPosition;
    }
    SMASHWAY_EXPECT_CACHED(worldPosition_, parent_ ? glm::vec3(FreshWorld(*parent_) * glm::vec4(localPosition, 1.f))
                                                   : glm::vec3(localPosition));
    return worldPosition_;
}

void Transform::SetPosition(const glm::vec3& p) { localPosition = parent_ ? parent_->InverseTransformPoint(p) : p; }

glm::quat Transform::rotation() const {
    if (!(cached_ & kRotation)) {
        worldRotation_ = parent_ ? parent_->rotation() * localRotation : glm::quat(localRotation);
        cached_ |= kRotation;
    }
    SMASHWAY_EXPECT_CACHED(worldRotation_, FreshRotation(*this));
    return worldRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
    localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
}

glm::vec3 Transform::lossyScale() const {
    if (!(cached_ & kScale)) {
        worldScale_ = parent_ ? parent_->lossyScale() * localScale : glm::vec3(localScale);
        cached_ |= kScale;
    }
    SMASHWAY_EXPECT_CACHED(worldScale_, FreshScale(*this));
    return worldScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(World() * glm::vec4(p, 1.f)); }

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    if (!(cached_ & kInverse)) {
        inverse_ = glm::inverse(World());
        cached_ |= kInverse;
    }
    SMASHWAY_EXPECT_CACHED(inverse_, glm::inverse(FreshWorld(*this)));
    return glm::vec3(inverse_ * glm::vec4(p, 1.f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 d = target - position();
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(LookRotation(d, worldUp));
}

glm::quat Transform::FromEuler(const glm::vec3& e) {
    const glm::vec3 r = glm::radians(e);
    if (e.x == 0.f && e.z == 0.f && std::isfinite(e.y)) {
        // About y alone (the hero's turn on a flat road). The x and z turns are the identity
        // but for the signs of their zero parts, and the products below give (cos, +0, sin,
        // +0) of the half angle whatever those signs: every other part sums only zeros, among
        // them a +0.
        float sine, cosine;
        math::SinCos(r.y * 0.5f, sine, cosine);
        if (sine != 0.f && cosine != 0.f) return glm::quat(cosine, 0.f, sine, 0.f);
    }
    if (e.x == 0.f && e.y == 0.f && std::isfinite(e.z)) {
        // About z alone (a roll, as of a shaken icon): the same argument gives (cos, +0, +0, sin).
        float sine, cosine;
        math::SinCos(r.z * 0.5f, sine, cosine);
        if (sine != 0.f && cosine != 0.f) return glm::quat(cosine, 0.f, 0.f, sine);
    }
    // All three (a key's spin): the two products qy * qx * qz with the parts that multiply a
    // zero left out. Each of those is a signed zero, which leaves a nonzero sum as it is; with
    // every sine and cosine at least 2^-40, no product of two or three of them is zero (nor
    // below the normal range), so each sum starts from a nonzero term and the bits are the
    // products'. A NaN or a smaller part takes the products.
    float sx, cx, sy, cy, sz, cz;
    math::SinCos(r.x * 0.5f, sx, cx);
    math::SinCos(r.y * 0.5f, sy, cy);
    math::SinCos(r.z * 0.5f, sz, cz);
    constexpr float kTiny = 0x1p-40f;
    if (std::fabs(sx) >= kTiny && std::fabs(cx) >= kTiny && std::fabs(sy) >= kTiny && std::fabs(cy) >= kTiny &&
        std::fabs(sz) >= kTiny && std::fabs(cz) >= kTiny) {
        const float aw = cy * cx, ax = cy * sx, ay = sy * cx, az = -(sy * sx);  // qy * qx
        return glm::quat(aw * cz - az * sz, ax * cz + ay * sz, ay * cz - ax * sz, aw * sz + az * cz);
    }
    // The turns as math::AngleAxis makes them, from the sines and cosines above.
    const glm::quat qx(cx, glm::vec3(1, 0, 0) * sx);
    const glm::quat qy(cy, glm::vec3(0, 1, 0) * sy);
    const glm::quat qz(cz, glm::vec3(0, 0, 1) * sz);
    return qy * qx * qz;
}

namespace {
float Wrap360(float d) {
    // fmod gives d itself below 360 (every angle ToEuler makes), so it is only called past it.
    if (!(std::fabs(d) < 360.f)) d = std::fmod(d, 360.f);
    if (d < 0) d += 360.f;
    if (d >= 360.f - 1e-4f) d = 0.f;
    return d;
}
}  // namespace

namespace {
// R = Ry * Rx * Rz; m[col][row] in glm. -R(1,2), the sine of the x turn.
float PitchSine(const glm::mat3& m) { return std::clamp(-m[2][1], -1.f, 1.f); }
bool GimbalLocked(float sx) { return !(std::abs(sx) < 0.99999f); }
// The y angle in degrees; at gimbal lock z is folded into it.
float Yaw(const glm::mat3& m, float sx) {
    const float y =
        GimbalLocked(sx) ? math::Atan2(-m[0][2], m[0][0]) : math::Atan2(m[2][0], m[2][2]);  // R(0,2), R(2,2)
    return Wrap360(glm::degrees(y));
}
}  // namespace

glm::vec3 Transform::ToEuler(const glm::quat& qIn) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    const float sx = PitchSine(m);
    const float x = math::Asin(sx);
    const float z = GimbalLocked(sx) ? 0.f : math::Atan2(m[0][1], m[1][1]);  // R(1,0), R(1,1)
    return glm::vec3(Wrap360(glm::degrees(x)), Yaw(m, sx), Wrap360(glm::degrees(z)));
}

float Transform::EulerYaw(const glm::quat& qIn) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    return Yaw(m, PitchSine(m));
}

glm::quat Transform::LookRotation(const glm::vec3& dirIn, const glm::vec3& up) {
    const float len = glm::length(dirIn);
    if (len < 1e-9f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = dirIn / len;
    glm::vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::dot(r, r) < 1e-12f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

glm::quat Transform::HeadingRotation(const glm::vec3& dir) {
    const float len = glm::length(dir);
    if (len < 1e-9f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = dir / len;
    // Straight up or down the yaw is undefined; LookRotation's fallback decides it.
    if (GimbalLocked(f.y)) {
        const glm::vec3 e = ToEuler(LookRotation(dir));
        return FromEuler(glm::vec3(e.x, e.y, 0.f));
    }
    float sy, cy, sx, cx;
    math::SinCos(math::Atan2(f.x, f.z) * 0.5f, sy, cy);
    const glm::quat yaw(cy, 0.f, sy, 0.f);
    if (f.y == 0.f) return yaw;
    math::SinCos(math::Asin(-f.y) * 0.5f, sx, cx);
    return yaw * glm::quat(cx, sx, 0.f, 0.f);
}

}  // namespace engine
