/*
 * Boils the living objects of a scene down to one 64-bit number, from their names, active state,
 * position, rotation and scale. Objects are fed in the scene's own order, so the same objects in
 * another order give another hash.
 */
#include "app/SceneHash.h"

#include <cstring>

#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"

namespace app {

namespace {
struct Fnv {
    std::uint64_t h = 1469598103934665603ULL;
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            // The xor comes before the multiplication, as in FNV-1a; swapping the two would change
            // every hash.
            h ^= b[i];
            h *= 1099511628211ULL;
        }
    }
    void Float(float f) {
        // The two zeros compare equal but differ in their sign bit, and Bytes would see that
        // difference.
        if (f == 0.f) f = 0.f;  // fold -0 into 0
        Bytes(&f, sizeof f);
    }
    void Vec(const glm::vec3& v) {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
    void Vec(const glm::vec2& v) {
        Float(v.x);
        Float(v.y);
    }
};
}  // namespace

std::uint64_t SceneHash(const engine::Scene& scene) {
    Fnv f;
    for (const auto& o : scene.objects()) {
        if (!o->IsAlive()) continue;
        f.Bytes(o->name.data(), o->name.size());
        const bool active = o->activeInHierarchy();
        f.Bytes(&active, sizeof active);
        const engine::Transform& t = o->transform();
        f.Vec(t.position());
        const glm::quat q = t.rotation();
        f.Float(q.x);
        f.Float(q.y);
        f.Float(q.z);
        f.Float(q.w);
        f.Vec(t.lossyScale());
        // Screen objects keep their place in the rect, not in the transform.
        if (const auto* rt = o->GetComponent<engine::RectTransform>()) {
            f.Vec(rt->anchoredPosition);
            f.Vec(rt->sizeDelta);
        }
    }
    return f.h;
}

}  // namespace app
