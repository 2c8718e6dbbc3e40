#pragma once
// The state shared by a tween handle and the manager that drives it. Internal to the
// library: game code uses tween::Tween, tween::Sequence and the factory functions.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "tween/Ease.h"

namespace tween {

class TweenManager;

/// What a tween does when a loop ends and another begins.
enum class LoopType : unsigned char {
    Restart,  ///< jumps back to the start value
    Yoyo,     ///< runs back to the start, then forward again
};

namespace detail {

class Core : public std::enable_shared_from_this<Core> {
public:
    virtual ~Core() = default;

    // The fields read every frame come first, so a step touches as few cache lines as it can.
    float duration = 0.f;
    float delay = 0.f;
    float delayElapsed = 0.f;
    float position = 0.f;  // seconds played over all loops, delay excluded
    int loops = 1;         // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool independentUpdate = false;
    bool started = false;
    bool killed = false;
    bool completed = false;
    bool paused = false;
    bool inManager = false;

protected:
    bool sequence_ = false;
    bool completeRequested_ = false;
    bool killRequested_ = false;
    int depth_ = 0;  // > 0 while our own Apply or callbacks run

public:
    Core* parent = nullptr;  // the sequence this tween is nested in
    std::shared_ptr<engine::Liveness> targetLife;
    std::shared_ptr<engine::Liveness> linkLife;  // an owner whose end also stops the tween
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    const void* target = nullptr;
    TweenManager* manager = nullptr;
    std::shared_ptr<const bool> managerAlive;

    bool TargetAlive() const { return (!targetLife || targetLife->alive) && (!linkLife || linkLife->alive); }
    bool HasManager() const { return managerAlive && *managerAlive; }
    /// Loops played when nested or finite (forever counts as one inside a sequence).
    int LoopCount(bool nested) const { return loops == 0 || (nested && loops < 0) ? 1 : loops; }
    /// Length over all loops; a very large number for endless loops.
    float FullDuration(bool nested) const;

    /// Top-level frame step: waits out the delay, then plays dt seconds further.
    void Step(float dt) {
        // The common case, a started single-loop tween in mid-play, without the general
        // bookkeeping of Goto.
        const float p = position + dt;
        if (started && loops == 1 && !sequence_ && p < duration && p >= 0.f && !killed) {
            position = p;
            ++depth_;
            Apply(p / duration, 0);
            if (!killed && onUpdate) {
                auto fn = onUpdate;  // the callback may replace itself
                fn();
            }
            --depth_;
            if (depth_ == 0 && (completeRequested_ || killRequested_)) RunRequests();
            return;
        }
        SlowStep(dt);
    }
    /// Plays to p seconds (over all loops): applies the value, then OnUpdate, then
    /// OnComplete at the end. Safe against Kill or Complete from inside the callbacks.
    void Goto(float p, bool nested);
    void Kill(bool complete);
    void Complete();
    /// Whether this tween, or one nested in it, animates `key`.
    virtual bool Targets(const void* key) const { return target == key; }
    virtual void CollectTargeting(const void* key, std::vector<std::shared_ptr<Core>>& out);
    virtual bool IsSequence() const { return false; }

protected:
    /// Takes the start value; runs once, when the tween first plays.
    virtual void Startup() {}
    /// Shows progress t in [0, 1] of loop number loopIndex (t already runs back in a yoyo loop).
    virtual void Apply(float t, int loopIndex) = 0;
    /// Sequences stay usable after they finish; plain tweens are done.
    virtual void Finished(bool nested);

private:
    void SlowStep(float dt);
    /// Finishes a Complete or Kill asked for from inside our own callbacks.
    void RunRequests();
};

class SequenceCore : public Core {
public:
    struct Item {
        float start = 0.f;
        std::shared_ptr<Core> tween;
        std::function<void()> callback;
        bool fired = false;
    };

    SequenceCore() {
        ease = Ease::Linear;
        sequence_ = true;
    }
    bool IsSequence() const override { return true; }
    bool Targets(const void* key) const override;
    void CollectTargeting(const void* key, std::vector<std::shared_ptr<Core>>& out) override;

    /// Places t at `at` seconds; returns false when t cannot be nested here.
    bool Insert(float at, const std::shared_ptr<Core>& t);
    void InsertCallback(float at, std::function<void()> fn);
    void Extend(float seconds) { duration += seconds; }
    /// A finished or killed sequence that gets new content starts again with only that.
    void ReviveIfDone();
    void ReleaseContent();

    std::vector<Item> items;
    float lastStart = 0.f;  // where the last appended or inserted piece begins (Join anchor)

protected:
    void Apply(float t, int loopIndex) override;
    void Finished(bool nested) override;

private:
    int lastLoop_ = -1;
    unsigned generation_ = 0;
};

}  // namespace detail
}  // namespace tween
