/*
 * Makes the concrete tweens and starts them. A factory function builds a core for one kind of
 * motion, Launch gives it duration, target and lifetime, and the scene's manager then steps it
 * while the caller holds a handle. Start values are not read at creation: a core takes them in
 * Startup, when it first plays, so a delayed or nested tween begins from wherever the object is by
 * then. Apply writes absolute values computed from that start, and a core bound to an object marks
 * itself killed once the object is gone.
 */
#include "tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tween/TweenManager.h"

namespace tween {

namespace {

using detail::Core;

// Tween records come from the engine's block pool: a tween made in a steady frame reuses the
// block of one that ended.
template <class T, class... A>
std::shared_ptr<T> Make(A&&... args) {
    // The shared_ptr keeps a copy of the allocator, so the memory goes back to the pool when the
    // last owner lets go.
    return std::allocate_shared<T>(engine::PoolAllocator<T>{}, std::forward<A>(args)...);
}

// A property of an object reached through plain functions (no allocation per frame).
template <class Obj, class T>
class PropertyCore : public Core {
public:
    using Get = T (*)(Obj&);
    using Set = void (*)(Obj&, const T&);
    PropertyCore(Obj* o, Get g, Set s, T to) : obj_(o), get_(g), set_(s), to_(to) {}

protected:
    void Startup() override {
        if (Obj* o = obj_.Get()) from_ = get_(*o);
    }
    void Apply(float t, int) override {
        Obj* o = obj_.Get();
        if (!o) {
            // Goto checks killed after Apply, so neither onUpdate nor onComplete runs for an
            // object that is gone.
            killed = true;
            return;
        }
        // Computed from the fixed ends rather than from the current value, so no error builds up:
        // from 2 to 10 at an eased 0.25 gives 4.
        set_(*o, glm::mix(from_, to_, Evaluate(ease, t)));
    }

private:
    engine::Ref<Obj> obj_;
    Get get_;
    Set set_;
    T from_{};
    T to_;
};

// Animates a value that is reachable only through the caller's functions. It watches no object
// itself; whatever the functions capture must stay valid for as long as the tween can run.
template <class T>
class ValueCore : public Core {
public:
    ValueCore(std::function<T()> g, std::function<void(T)> s, T to) : set_(std::move(s)), to_(to), get_(std::move(g)) {}
    // Fixes the start in advance, so Startup leaves the getter alone.
    void SetFrom(T from) {
        from_ = from;
        fixedFrom_ = true;
    }

protected:
    void Startup() override {
        if (!fixedFrom_ && get_) from_ = get_();
    }
    void Apply(float t, int) override {
        // Without a setter the tween still keeps time and runs its callbacks.
        if (set_) set_(glm::mix(from_, to_, Evaluate(ease, t)));
    }

private:
    // The setter and the ends are read every frame; the getter only once.
    std::function<void(T)> set_;
    T from_{};
    T to_;
    bool fixedFrom_ = false;
    std::function<T()> get_;
};

// Turns an object either along the shortest arc between two quaternions or, in FastBeyond360 mode,
// by mixing Euler angles. Startup prepares the start in both forms, and Apply picks the one that
// the mode needs.
class RotateCore : public Core {
public:
    RotateCore(engine::GameObject* go, bool local, glm::vec3 toEuler, RotateMode mode)
        : go_(go), local_(local), toEuler_(toEuler), mode_(mode) {}

protected:
    void Startup() override {
        if (engine::GameObject* go = go_.Get()) {
            from_ = local_ ? go->transform().localRotation : go->transform().rotation();
            fromEuler_ = engine::Transform::ToEuler(from_);
        }
        // A quaternion and its negative are the same rotation, but interpolating towards the one
        // with a negative dot product takes the long way round. From no rotation to 270 degrees
        // about one axis, the flip gives a turn of 90 degrees the other way.
        to_ = engine::Transform::FromEuler(toEuler_);
        // Shortest way: pick the target's sign on the near side of the start.
        if (glm::dot(from_, to_) < 0.f) to_ = -to_;
    }
    void Apply(float t, int) override {
        engine::GameObject* go = go_.Get();
        if (!go) {
            killed = true;
            return;
        }
        const float e = Evaluate(ease, t);
        glm::quat q;
        // Mixing the angles themselves keeps whole turns, which a quaternion cannot hold: from 0
        // to 720 degrees, an eased 0.5 gives 360 and the object spins twice.
        if (mode_ == RotateMode::FastBeyond360) {
            q = engine::Transform::FromEuler(glm::mix(fromEuler_, toEuler_, e));
        } else if (t >= 1.f) {
            // Lands on the exact target, free of rounding from the interpolation.
            q = to_;
        } else {
            // Normalized because rounding can leave the result slightly off unit length, which
            // would no longer be a pure rotation.
            q = glm::normalize(engine::math::Slerp(from_, to_, e));
        }
        if (local_)
            go->transform().localRotation = q;
        else
            go->transform().SetRotation(q);
    }

private:
    engine::Ref<engine::GameObject> go_;
    bool local_;
    glm::vec3 toEuler_;
    RotateMode mode_;
    glm::quat from_{1, 0, 0, 0};
    glm::quat to_{1, 0, 0, 0};
    glm::vec3 fromEuler_{0.f};
};

// Moves an object in a straight line to end_ and adds hops to its local y on top of that line. At
// least one hop is made, whatever count is passed in.
class JumpCore : public Core {
public:
    JumpCore(engine::GameObject* go, glm::vec3 end, float power, int jumps)
        : go_(go), end_(end), power_(power), jumps_(std::max(1, jumps)) {}

protected:
    void Startup() override {
        if (engine::GameObject* go = go_.Get()) from_ = go->transform().localPosition;
    }
    void Apply(float t, int) override {
        engine::GameObject* go = go_.Get();
        if (!go) {
            killed = true;
            return;
        }
        const float e = Evaluate(ease, t);
        glm::vec3 p = glm::mix(from_, end_, e);
        if (t >= 1.f) {
            p = end_;
        } else {
            // Each hop is a parabola that is zero at both of its ends.
            const float phase = e * static_cast<float>(jumps_);
            // The fraction of the current hop. The factor 4 below makes the parabola peak at 1, so
            // power_ is the hop's height: with 2 jumps and power 3, an eased 0.25 gives phase 0.5
            // and adds 3, while 0.5 gives phase 1 and adds 0.
            const float s = phase - std::floor(phase);
            p.y += power_ * 4.f * s * (1.f - s);
        }
        go->transform().localPosition = p;
    }

private:
    engine::Ref<engine::GameObject> go_;
    glm::vec3 end_;
    float power_;
    int jumps_;
    glm::vec3 from_{0.f};
};

// Also decides which type the shaken object is cast to: Anchor needs a RectTransform, the other
// two a GameObject. The casts are unchecked, so whoever makes a ShakeCore must pair kind and
// object correctly.
enum class ShakeKind { Position, Rotation, Anchor };

// Shakes an object around its start value along a list of offsets made once, in Startup. Apply
// runs from key to key at an even pace, starting from no offset and ending on none, so the object
// comes back to where it began.
class ShakeCore : public Core {
public:
    ShakeCore(engine::Object* obj, ShakeKind kind, glm::vec3 strength, int vibrato, float randomness, bool snapping,
              bool fadeOut)
        : obj_(obj),
          kind_(kind),
          strength_(strength),
          vibrato_(vibrato),
          randomness_(std::clamp(randomness, 0.f, 180.f)),
          snapping_(snapping),
          fadeOut_(fadeOut) {
        // Keys are evenly spaced in time, so the usual default ease would bunch the swings
        // together.
        ease = Ease::Linear;
    }

protected:
    void Startup() override {
        engine::Object* o = obj_.Get();
        if (!o) return;
        if (kind_ == ShakeKind::Anchor) {
            startAnchor_ = static_cast<engine::RectTransform*>(o)->anchoredPosition;
        } else {
            auto& tr = static_cast<engine::GameObject*>(o)->transform();
            startPos_ = tr.localPosition;
            startRot_ = tr.localRotation;
        }
        // Has to wait until here: the number of keys depends on duration, which Launch sets after
        // construction, and the random source comes from the manager that adopts the core. The
        // random numbers are therefore drawn in the order in which shakes first play, not in which
        // they are made.
        MakeKeys();
    }
    void Apply(float t, int) override {
        engine::Object* o = obj_.Get();
        if (!o) {
            killed = true;
            return;
        }
        glm::vec3 off(0.f);
        // At t 1 the offset stays zero, which restores the start value exactly.
        if (t < 1.f && !keys_.empty()) {
            // The whole part of f picks the key being approached and the rest is the way towards
            // it. With 10 keys, an eased 0.25 gives f 2.5, so k is 2 and the offset lies halfway
            // between keys 1 and 2. The min keeps k inside the list when f reaches its size.
            const float f = Evaluate(ease, t) * static_cast<float>(keys_.size());
            const auto k = std::min(static_cast<std::size_t>(f), keys_.size() - 1);
            const glm::vec3 prev = k == 0 ? glm::vec3(0.f) : keys_[k - 1];
            off = glm::mix(prev, keys_[k], f - static_cast<float>(k));
            if (snapping_) off = glm::round(off);
        }
        switch (kind_) {
            case ShakeKind::Anchor:
                static_cast<engine::RectTransform*>(o)->anchoredPosition = startAnchor_ + glm::vec2(off);
                break;
            case ShakeKind::Position:
                // Set from the stored start, not added to the current position, so offsets do not
                // pile up. Other changes made to the same value during the shake are overwritten.
                static_cast<engine::GameObject*>(o)->transform().localPosition = startPos_ + off;
                break;
            case ShakeKind::Rotation:
                // Multiplying on the right applies the offset in the object's own rotated axes.
                static_cast<engine::GameObject*>(o)->transform().localRotation =
                    startRot_ * engine::Transform::FromEuler(off);
                break;
        }
    }

private:
    // Turns d by a random angle of at most randomness_ degrees.
    glm::vec3 Stray(glm::vec3 d, engine::Random& rng) const {
        // Zero randomness draws no random number, so the shake simply swings back and forth along
        // one line.
        if (randomness_ <= 0.f) return d;
        const float a = glm::radians(rng.Range(-randomness_, randomness_));
        if (strength_.z == 0.f) {
            // Planar shakes stay in the x-y plane.
            const float c = engine::math::Cos(a), s = engine::math::Sin(a);
            return {d.x * c - d.y * s, d.x * s + d.y * c, 0.f};
        }
        // Finds a direction perpendicular to d. The helper axis switches from y to x when d is
        // close to y, as the cross product of near-parallel vectors is almost zero and could not
        // be normalized.
        glm::vec3 side = glm::cross(d, std::fabs(d.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
        side = glm::normalize(side);
        // Spinning side around d gives a random tilt axis, so d can stray to any side by the angle
        // a. This uses a second random draw, where a planar shake uses one.
        const float spin = glm::radians(rng.Range(0.f, 360.f));
        const glm::vec3 axis = engine::math::AngleAxis(spin, d) * side;
        return glm::normalize(engine::math::AngleAxis(a, axis) * d);
    }

    // Builds n keys: n - 1 swings and a closing zero. Each swing starts from the reverse of the
    // one before, then strays, which makes the object jolt from side to side.
    void MakeKeys() {
        keys_.clear();
        const float mag = glm::length(strength_);
        // vibrato_ counts keys per second: 10 over 0.5 seconds gives 5. The minimum of 2 leaves at
        // least one swing before the closing zero and keeps the fade's divisor n - 1 above zero.
        const int n = std::max(2, static_cast<int>(static_cast<float>(vibrato_) * duration));
        // Without strength there is no direction to divide out below, so the keys are all zero and
        // the object is held at its start.
        if (mag <= 0.f) {
            keys_.assign(static_cast<std::size_t>(n), glm::vec3(0.f));
            return;
        }
        engine::Random* rng = HasManager() ? &manager->random() : nullptr;
        engine::Random fallback;
        glm::vec3 dir = Stray(strength_ / mag, rng ? *rng : fallback);
        for (int k = 0; k < n - 1; ++k) {
            // With 5 keys the swings fade through 1, 0.75, 0.5 and 0.25 before the closing zero.
            const float fade = fadeOut_ ? static_cast<float>(n - 1 - k) / static_cast<float>(n - 1) : 1.f;
            glm::vec3 off = dir * mag * fade;
            // A stray in three dimensions can leak into an axis that was given no strength; this
            // keeps that axis still.
            for (int axis = 0; axis < 3; ++axis)
                if (strength_[axis] == 0.f) off[axis] = 0.f;
            keys_.push_back(off);
            dir = Stray(-dir, rng ? *rng : fallback);
        }
        keys_.push_back(glm::vec3(0.f));
    }

    engine::Ref<engine::Object> obj_;
    ShakeKind kind_;
    glm::vec3 strength_;
    int vibrato_;
    float randomness_;
    bool snapping_;
    bool fadeOut_;
    glm::vec3 startPos_{0.f};
    glm::quat startRot_{1, 0, 0, 0};
    glm::vec2 startAnchor_{0.f};
    std::vector<glm::vec3> keys_;
};

// Common last step of the tween factories. The manager and the returned handle share ownership, so
// dropping the handle does not stop the tween. target is the address that Kill compares with;
// lifeOwner, when given, ends the tween together with that object.
Tween Launch(engine::Scene& scene, std::shared_ptr<Core> core, float duration, const void* target,
             const engine::Object* lifeOwner) {
    // A negative duration becomes zero, and Goto then finishes the tween on the first step that
    // plays it, showing t 1.
    core->duration = std::max(duration, 0.f);
    core->target = target;
    if (lifeOwner) core->targetLife = lifeOwner->Life();
    Manager(scene).Adopt(core);
    return Tween(std::move(core));
}

// The Transform's address is the key for killing, while the lifetime comes from its GameObject.
// KillTweensOf must pass the same Transform address to find these tweens.
Tween LaunchOnTransform(engine::Transform& t, std::shared_ptr<Core> core, float duration) {
    engine::GameObject* go = t.gameObject();
    return Launch(go->scene(), std::move(core), duration, &t, go);
}

// A tween of one property of a component, which is both its target and its life.
template <class Obj, class T>
Tween LaunchProperty(Obj& o, typename PropertyCore<Obj, T>::Get get, typename PropertyCore<Obj, T>::Set set, T to,
                     float duration) {
    return Launch(o.scene(), Make<PropertyCore<Obj, T>>(&o, get, set, to), duration, &o, &o);
}

template <class T>
Tween LaunchValue(engine::Scene& scene, std::function<T()> g, std::function<void(T)> s, T to, float duration) {
    // Starts with no target and no life, so a kill by object does not find it and no object's end
    // stops it.
    return Launch(scene, Make<ValueCore<T>>(std::move(g), std::move(s), to), duration, nullptr, nullptr);
}

}  // namespace

TweenManager& Manager(engine::Scene& scene) { return scene.Extension<TweenManager>(); }

// Reads and writes through position() and SetPosition, where LocalMove uses the localPosition
// field directly.
Tween Move(engine::Transform& t, glm::vec3 to, float duration) {
    using P = PropertyCore<engine::GameObject, glm::vec3>;
    return LaunchOnTransform(t,
                             Make<P>(
                                 t.gameObject(), [](engine::GameObject& g) { return g.transform().position(); },
                                 [](engine::GameObject& g, const glm::vec3& v) { g.transform().SetPosition(v); }, to),
                             duration);
}

Tween LocalMove(engine::Transform& t, glm::vec3 to, float duration) {
    using P = PropertyCore<engine::GameObject, glm::vec3>;
    return LaunchOnTransform(
        t,
        Make<P>(
            t.gameObject(), [](engine::GameObject& g) -> glm::vec3 { return g.transform().localPosition; },
            [](engine::GameObject& g, const glm::vec3& v) { g.transform().localPosition = v; }, to),
        duration);
}

Tween Scale(engine::Transform& t, glm::vec3 to, float duration) {
    using P = PropertyCore<engine::GameObject, glm::vec3>;
    return LaunchOnTransform(
        t,
        Make<P>(
            t.gameObject(), [](engine::GameObject& g) -> glm::vec3 { return g.transform().localScale; },
            [](engine::GameObject& g, const glm::vec3& v) { g.transform().localScale = v; }, to),
        duration);
}

Tween Rotate(engine::Transform& t, glm::vec3 toEuler, float duration, RotateMode mode) {
    return LaunchOnTransform(t, Make<RotateCore>(t.gameObject(), false, toEuler, mode), duration);
}

Tween LocalRotate(engine::Transform& t, glm::vec3 toEuler, float duration, RotateMode mode) {
    return LaunchOnTransform(t, Make<RotateCore>(t.gameObject(), true, toEuler, mode), duration);
}

Tween AnchorPos(engine::RectTransform& r, glm::vec2 to, float duration) {
    return LaunchProperty<engine::RectTransform, glm::vec2>(
        r, [](engine::RectTransform& x) { return x.anchoredPosition; },
        [](engine::RectTransform& x, const glm::vec2& v) { x.anchoredPosition = v; }, to, duration);
}

// Writes x alone, so it can run beside AnchorPosY on the same RectTransform. AnchorPos writes both
// parts and would overwrite either of them.
Tween AnchorPosX(engine::RectTransform& r, float to, float duration) {
    return LaunchProperty<engine::RectTransform, float>(
        r, [](engine::RectTransform& x) { return x.anchoredPosition.x; },
        [](engine::RectTransform& x, const float& v) { x.anchoredPosition.x = v; }, to, duration);
}

Tween AnchorPosY(engine::RectTransform& r, float to, float duration) {
    return LaunchProperty<engine::RectTransform, float>(
        r, [](engine::RectTransform& x) { return x.anchoredPosition.y; },
        [](engine::RectTransform& x, const float& v) { x.anchoredPosition.y = v; }, to, duration);
}

// The clamp holds the written value in range even when the mix leaves it: from 0 to 2, an eased
// 0.5 already gives a full image, which then stays full.
Tween FillAmount(engine::Image& image, float to, float duration) {
    return LaunchProperty<engine::Image, float>(
        image, [](engine::Image& x) { return x.fillAmount; },
        [](engine::Image& x, const float& v) { x.fillAmount = std::clamp(v, 0.f, 1.f); }, to, duration);
}

// Writes all four channels, alpha included, so running it together with Fade on one graphic makes
// the two overwrite each other's alpha.
Tween Color(engine::Graphic& g, glm::vec4 to, float duration) {
    return LaunchProperty<engine::Graphic, glm::vec4>(
        g, [](engine::Graphic& x) { return x.color; }, [](engine::Graphic& x, const glm::vec4& v) { x.color = v; }, to,
        duration);
}

Tween Fade(engine::Graphic& g, float toAlpha, float duration) {
    return LaunchProperty<engine::Graphic, float>(
        g, [](engine::Graphic& x) { return x.color.a; }, [](engine::Graphic& x, const float& v) { x.color.a = v; },
        toAlpha, duration);
}

Tween LocalJump(engine::Transform& t, glm::vec3 end, float power, int numJumps, float duration) {
    return LaunchOnTransform(t, Make<JumpCore>(t.gameObject(), end, power, numJumps), duration);
}

Tween ShakePosition(engine::Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut) {
    auto core = Make<ShakeCore>(t.gameObject(), ShakeKind::Position, strength, vibrato, randomness, snapping, fadeOut);
    return LaunchOnTransform(t, std::move(core), duration);
}

Tween ShakeRotation(engine::Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    auto core = Make<ShakeCore>(t.gameObject(), ShakeKind::Rotation, strength, vibrato, randomness, false, fadeOut);
    return LaunchOnTransform(t, std::move(core), duration);
}

// The zero z strength makes Stray take its planar branch, so the offsets stay in x and y and
// nothing is lost when they are cut to two parts.
Tween ShakeAnchorPos(engine::RectTransform& r, float duration, glm::vec2 strength, int vibrato, float randomness,
                     bool snapping, bool fadeOut) {
    auto core =
        Make<ShakeCore>(&r, ShakeKind::Anchor, glm::vec3(strength, 0.f), vibrato, randomness, snapping, fadeOut);
    return Launch(r.scene(), std::move(core), duration, &r, &r);
}

// In this and the overloads below, the getter is called once, when the tween first plays, and the
// setter on each step after that.
Tween To(engine::Scene& scene, std::function<float()> getter, std::function<void(float)> setter, float to,
         float duration) {
    return LaunchValue<float>(scene, std::move(getter), std::move(setter), to, duration);
}
Tween To(engine::Scene& scene, std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 to,
         float duration) {
    return LaunchValue<glm::vec2>(scene, std::move(getter), std::move(setter), to, duration);
}
Tween To(engine::Scene& scene, std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 to,
         float duration) {
    return LaunchValue<glm::vec3>(scene, std::move(getter), std::move(setter), to, duration);
}
Tween To(engine::Scene& scene, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 to,
         float duration) {
    return LaunchValue<glm::vec4>(scene, std::move(getter), std::move(setter), to, duration);
}

Tween Value(engine::Scene& scene, float from, float to, float duration, std::function<void(float)> setter) {
    auto core = Make<ValueCore<float>>(nullptr, std::move(setter), to);
    // Set before Launch, as there is no getter and Startup would otherwise leave the start at its
    // default.
    core->SetFrom(from);
    return Launch(scene, std::move(core), duration, nullptr, nullptr);
}

// The new sequence is adopted while still empty. Its steps do nothing until content arrives, so it
// can be filled over several frames without finishing early.
Sequence NewSequence(engine::Scene& scene) {
    auto core = Make<detail::SequenceCore>();
    Manager(scene).Adopt(core);
    return Sequence(std::move(core));
}

// Matches on the address alone and also reaches tweens nested in sequences. With complete set,
// they jump to their end values and run their callbacks before they are killed.
int KillTweensOf(engine::Transform& t, bool complete) { return Manager(t.gameObject()->scene()).Kill(&t, complete); }

int KillTweensOf(engine::Component& c, bool complete) { return Manager(c.scene()).Kill(&c, complete); }

}  // namespace tween
