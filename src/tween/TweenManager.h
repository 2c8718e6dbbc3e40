#pragma once
// Drives every tween of one scene after the frame's routines, with scaled game time (or
// unscaled time for tweens set to update independently). Get it with
// scene.Extension<tween::TweenManager>(); the factory functions do that for you.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Random.h"
#include "tween/TweenCore.h"

namespace engine {
class Scene;
}

namespace tween {

class TweenManager {
public:
    explicit TweenManager(engine::Scene& scene);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    engine::Scene& scene() const { return scene_; }
    /// Source of the shakes' randomness, seeded from the scene's random source.
    engine::Random& random() { return random_; }
    void Seed(std::uint64_t seed) { random_.Seed(seed); }

    /// One frame: every running top-level tween advances by its clock's delta.
    /// Called by the scene's after-routines hook; tests and benchmarks may call it directly.
    void Update(float scaledDelta, float unscaledDelta);

    /// Kills every tween animating `target` (a Transform, RectTransform, Graphic or the
    /// object given to SetTarget); completes them first when asked. Returns how many.
    int Kill(const void* target, bool complete = false);
    int KillAll(bool complete = false);
    /// Running top-level tweens and sequences (nested ones count with their sequence).
    std::size_t activeCount() const;

    /// Takes a newly made tween into the frame loop.
    void Adopt(std::shared_ptr<detail::Core> core);

private:
    void Compact();

    engine::Scene& scene_;
    engine::Random random_;
    std::vector<std::shared_ptr<detail::Core>> tweens_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool updating_ = false;
};

}  // namespace tween
