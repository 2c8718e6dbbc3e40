/*
 * Animates single values of UI objects as coroutines of the component that asks. Each public
 * motion builds a Channel, which knows how to read and write one property, and passes it to Start;
 * Start either applies the end value at once or launches Run. The returned id is what Kill needs
 * to stop the motion. The rest is vector slerp, with a cache of the last angle, and the damping
 * used when flashing is reduced.
 */
#include "game/ui/framework/UiMotion.h"

#include <algorithm>
#include <cstring>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

namespace game::motion {

float Evaluate(Ease ease, float t) {
    // Clamping absorbs a last frame that runs past the end. OutQuad moves fast first: at t = 0.5
    // it returns 0.75.
    t = std::clamp(t, 0.f, 1.f);
    if (ease == Ease::Linear) return t;
    return t * (2.f - t);
}

namespace {

// One animated value: its target (the motion ends quietly once it is gone) and how to read
// and write it. Plain function pointers and a handle, so starting a motion allocates nothing.
template <class V>
struct Channel {
    // Held as the base type so that one template serves all targets. The accessors cast it back
    // unchecked, so a channel must pair its target with accessors for that same type.
    engine::Ref<engine::Object> target;
    int axis = 0;
    V (*get)(engine::Object&, int) = nullptr;
    void (*set)(engine::Object&, int, const V&) = nullptr;

    bool alive() const { return static_cast<bool>(target); }
    // Get and Set dereference the target directly, so callers test alive() first.
    V Get() const { return get(*target.Get(), axis); }
    void Set(const V& v) const { set(*target.Get(), axis, v); }
};

template <class V>
engine::Routine Run(const engine::Time* time, Channel<V> ch, V to, float duration, Done done, Ease ease, bool yoyo) {
    // The start value is read once. Anything else that writes the property during the motion is
    // overwritten on the next frame.
    V from = ch.Get();
    while (true) {
        float elapsed = 0.f;
        while (elapsed < duration) {
            co_await engine::NextFrame{};
            // The target can vanish during the wait. The routine then ends without calling done.
            if (!ch.alive()) co_return;
            elapsed += time->deltaTime;
            // With a duration of 0.3 s and 0.305 s elapsed the ratio exceeds 1, Evaluate returns
            // 1, and the last write is the end value.
            const float k = Evaluate(ease, elapsed / duration);
            ch.Set(from + (to - from) * k);
        }
        if (!yoyo) break;
        // The next leg runs back from where this one ended. A yoyo never leaves the outer loop, so
        // only stopping it or losing the target ends it.
        std::swap(from, to);
    }
    if (done) done();
}

template <class V>
engine::RoutineId Start(engine::Component& owner, Channel<V> ch, V to, float duration, Done done, Ease ease,
                        bool yoyo = false) {
    // With no target there is nothing to animate, and done is not called either.
    if (!ch.alive()) return 0;
    if (duration <= 0.f && !yoyo) {
        ch.Set(to);
        if (done) done();
        return 0;
    }
    // The minimum duration makes the inner loop wait at least one frame per leg. A yoyo with a
    // duration of 0 would otherwise spin forever without yielding.
    return owner.StartCoroutine(
        Run<V>(&owner.time(), std::move(ch), to, std::max(duration, 1e-4f), std::move(done), ease, yoyo));
}

// The axis, 0 for x and 1 for y, travels as an argument because lambdas that capture nothing are
// the ones that convert to plain function pointers.
Channel<float> AnchoredAxis(engine::Ref<engine::RectTransform> rt, int axis) {
    return {rt, axis,
            [](engine::Object& o, int a) { return static_cast<engine::RectTransform&>(o).anchoredPosition[a]; },
            [](engine::Object& o, int a, const float& v) {
                static_cast<engine::RectTransform&>(o).anchoredPosition[a] = v;
            }};
}

Channel<float> FillChannel(engine::Ref<engine::Image> image) {
    return {image, 0, [](engine::Object& o, int) { return static_cast<engine::Image&>(o).fillAmount; },
            [](engine::Object& o, int, const float& v) { static_cast<engine::Image&>(o).fillAmount = v; }};
}

Channel<glm::vec3> ScaleChannel(engine::Ref<engine::GameObject> go) {
    return {
        go, 0,
        [](engine::Object& o, int) -> glm::vec3 { return static_cast<engine::GameObject&>(o).transform().localScale; },
        [](engine::Object& o, int, const glm::vec3& v) {
            static_cast<engine::GameObject&>(o).transform().localScale = v;
        }};
}

Channel<glm::vec4> ColorChannel(engine::Ref<engine::Graphic> g) {
    return {g, 0, [](engine::Object& o, int) { return static_cast<engine::Graphic&>(o).color; },
            [](engine::Object& o, int, const glm::vec4& v) { static_cast<engine::Graphic&>(o).color = v; }};
}

}  // namespace

engine::RoutineId AnchoredX(engine::Component& owner, engine::Ref<engine::RectTransform> rt, float to, float duration,
                            Done done, Ease ease) {
    return Start<float>(owner, AnchoredAxis(rt, 0), to, duration, std::move(done), ease);
}

engine::RoutineId AnchoredY(engine::Component& owner, engine::Ref<engine::RectTransform> rt, float to, float duration,
                            Done done, Ease ease) {
    return Start<float>(owner, AnchoredAxis(rt, 1), to, duration, std::move(done), ease);
}

engine::RoutineId Fill(engine::Component& owner, engine::Ref<engine::Image> image, float to, float duration, Done done,
                       Ease ease) {
    return Start<float>(owner, FillChannel(image), to, duration, std::move(done), ease);
}

engine::RoutineId Scale(engine::Component& owner, engine::Ref<engine::GameObject> target, glm::vec3 to, float duration,
                        Done done, Ease ease) {
    return Start<glm::vec3>(owner, ScaleChannel(target), to, duration, std::move(done), ease);
}

engine::RoutineId Color(engine::Component& owner, engine::Ref<engine::Graphic> graphic, glm::vec4 to, float duration,
                        Done done, Ease ease) {
    return Start<glm::vec4>(owner, ColorChannel(graphic), to, duration, std::move(done), ease);
}

// Takes no callback, as the motion has no end; the caller keeps the id to stop it.
engine::RoutineId ScaleYoyo(engine::Component& owner, engine::Ref<engine::GameObject> target, glm::vec3 to,
                            float duration, Ease ease) {
    return Start<glm::vec3>(owner, ScaleChannel(target), to, duration, {}, ease, true);
}

engine::RoutineId ColorYoyo(engine::Component& owner, engine::Ref<engine::Graphic> graphic, glm::vec4 to,
                            float duration, Ease ease) {
    return Start<glm::vec4>(owner, ColorChannel(graphic), to, duration, {}, ease, true);
}

// Clearing the caller's id makes a second call harmless. Motions that finish by themselves do not
// clear it, so owners reset it in their callback.
void Kill(engine::Component& owner, engine::RoutineId& id) {
    if (id) owner.StopCoroutine(id);
    id = 0;
}

}  // namespace game::motion

namespace game::motion {

// Uses a fresh object for each call, so no angle is carried over, and goes straight to the arc
// even for parallel vectors.
glm::vec3 SlerpVector(const glm::vec3& a, const glm::vec3& b, float t) { return VectorSlerp{}.Arc(a, b, t); }

glm::vec3 VectorSlerp::operator()(const glm::vec3& a, const glm::vec3& b, float t) {
    // Along one direction the slerp's length is lerped and its direction stays: that is the
    // lerp itself. A non-finite input fails the test (inf * 0 is NaN) and takes the arc.
    const glm::vec3 c = glm::cross(a, b);
    if (c.x == 0.f && c.y == 0.f && c.z == 0.f && glm::dot(a, b) >= 0.f) return a + (b - a) * std::clamp(t, 0.f, 1.f);
    return Arc(a, b, t);
}

glm::vec3 VectorSlerp::Arc(const glm::vec3& a, const glm::vec3& b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    const float la = glm::length(a);
    const float lb = glm::length(b);
    // A vector of almost no length has no usable direction, so the result is a straight line. This
    // is the path for a scale that grows from zero.
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    const glm::vec3 na = a / la;
    const glm::vec3 nb = b / lb;
    // Rounding can push the product of two unit vectors just past 1, outside the domain of the arc
    // cosine.
    const float dot = std::clamp(glm::dot(na, nb), -1.f, 1.f);
    std::uint32_t bits;
    std::memcpy(&bits, &dot, sizeof bits);
    // Comparing bits and not floats lets even a NaN cosine match itself. A new cosine also
    // invalidates the stored sine.
    if (!kept_ || bits != dotBits_) {
        angle_ = engine::math::Acos(dot);
        dotBits_ = bits;
        kept_ = true;
        sineKept_ = false;
    }
    const float angle = angle_;
    const float length = la + (lb - la) * t;
    // For nearly parallel vectors the sine is close to zero and dividing by it would be unstable,
    // so the directions are blended and normalized instead.
    if (angle < 1e-4f) return glm::normalize(na + (nb - na) * t) * length;
    // Computed only once the arc formula needs it, then kept for as long as the angle stays the
    // same.
    if (!sineKept_) {
        sine_ = engine::math::Sin(angle);
        sineKept_ = true;
    }
    const float s = sine_;
    // At 90 degrees and t = 0.5 both weights are about 0.707, which gives a unit direction halfway
    // between. Lengths of 1 and 3 then scale it to 2.
    const glm::vec3 dir = (engine::math::Sin((1.f - t) * angle) / s) * na + (engine::math::Sin(t * angle) / s) * nb;
    return dir * length;
}

}  // namespace game::motion

namespace game::motion {

// A peak of 1.2 becomes 1 + 0.2 * 0.2 = 1.04 in calm mode.
glm::vec3 CalmPulse(glm::vec3 peak, bool calm) { return calm ? glm::vec3(1.f) + (peak - glm::vec3(1.f)) * 0.2f : peak; }

void CalmShake(glm::vec2& offset, glm::vec3& rotation, bool calm) {
    if (!calm) return;
    offset = glm::vec2(0.f);
    rotation = glm::vec3(0.f);
}

engine::Random& Looks(engine::Component& owner) { return tween::Manager(owner.scene()).random(); }

}  // namespace game::motion
