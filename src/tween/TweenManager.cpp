#include "tween/TweenManager.h"

#include <algorithm>

#include "engine/Scene.h"

namespace tween {

TweenManager::TweenManager(engine::Scene& scene) : scene_(scene) {
    // Seeded from a copy of the scene's source, so making the driver draws nothing from
    // the scene's own sequence and a seeded run repeats exactly.
    engine::Random probe = scene.random();
    // High word first, drawn in its own statement: the operands of | have no order.
    const std::uint64_t high = probe.NextUInt();
    const std::uint64_t low = probe.NextUInt();
    random_.Seed((high << 32 | low) ^ 0x7477656e70617468ULL);
    std::weak_ptr<bool> alive = alive_;
    scene.AddHook(engine::Scene::Phase::AfterRoutines, [this, alive] {
        if (alive.expired()) return;
        const engine::Time& t = scene_.time();
        Update(t.deltaTime, t.unscaledDeltaTime);
    });
}

TweenManager::~TweenManager() {
    *alive_ = false;
    for (auto& t : tweens_) t->inManager = false;
}

void TweenManager::Adopt(std::shared_ptr<detail::Core> core) {
    if (!core || core->inManager) return;
    core->manager = this;
    core->managerAlive = alive_;
    core->inManager = true;
    tweens_.push_back(std::move(core));
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    if (updating_) return;
    updating_ = true;
    // Tweens made during this pass join the next frame.
    const std::size_t n = tweens_.size();
    bool finished = false;
    for (std::size_t i = 0; i < n; ++i) {
        detail::Core* c = tweens_[i].get();
        if (c->killed || c->parent) {
            finished = true;
            continue;
        }
        if (c->completed) {
            // A finished sequence waits here for new content while someone holds it.
            finished = finished || tweens_[i].use_count() == 1;
            continue;
        }
        if (c->paused) continue;
        if (!c->TargetAlive()) {
            c->killed = true;
            finished = true;
            continue;
        }
        c->Step(c->independentUpdate ? unscaledDelta : scaledDelta);
        finished = finished || c->killed || c->completed;
    }
    updating_ = false;
    // Also catches tweens killed or nested between frames: they are seen in the pass above.
    if (finished) Compact();
}

void TweenManager::Compact() {
    auto dead = [](const std::shared_ptr<detail::Core>& c) {
        // A finished sequence stays while someone holds it, so it can take new content.
        const bool drop = c->killed || c->parent || (c->completed && c.use_count() == 1);
        if (!drop) return false;
        c->inManager = false;
        if (c->killed) {
            // Break cycles of callbacks that captured their own handle.
            c->onComplete = nullptr;
            c->onUpdate = nullptr;
            if (c->IsSequence()) static_cast<detail::SequenceCore&>(*c).ReleaseContent();
        }
        return true;
    };
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), dead), tweens_.end());
}

int TweenManager::Kill(const void* target, bool complete) {
    if (!target) return 0;
    std::vector<std::shared_ptr<detail::Core>> hits;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        const auto& c = tweens_[i];
        if (!c->killed && !c->parent) c->CollectTargeting(target, hits);
    }
    for (auto& c : hits) c->Kill(complete);
    if (!updating_) Compact();
    return static_cast<int>(hits.size());
}

int TweenManager::KillAll(bool complete) {
    std::vector<std::shared_ptr<detail::Core>> all;
    for (const auto& c : tweens_)
        if (!c->killed && !c->parent) all.push_back(c);
    for (auto& c : all) c->Kill(complete);
    if (!updating_) Compact();
    return static_cast<int>(all.size());
}

std::size_t TweenManager::activeCount() const {
    return static_cast<std::size_t>(std::count_if(
        tweens_.begin(), tweens_.end(), [](const auto& c) { return !c->killed && !c->completed && !c->parent; }));
}

}  // namespace tween
