#pragma once
// Handle to a running tween. Copies refer to the same tween; an empty or finished handle
// ignores every call, so holders never need to check before killing.
#include <functional>
#include <memory>

#include "engine/Ref.h"
#include "tween/Ease.h"
#include "tween/TweenCore.h"

namespace tween {

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::Core> core) : core_(std::move(core)) {}

    /// Refers to a tween (running or not).
    explicit operator bool() const { return core_ != nullptr; }
    /// Not yet killed or finished (a waiting delay counts as active).
    bool IsActive() const { return core_ && !core_->killed && !core_->completed; }
    bool IsPlaying() const { return IsActive() && !core_->paused && core_->started; }
    bool IsComplete() const { return core_ && core_->completed; }
    /// Seconds of one loop, or of all loops (endless loops give a very large number).
    float Duration(bool includeLoops = true) const;
    /// Seconds played (over all loops unless asked for the current loop only).
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;

    Tween& SetEase(Ease ease);
    /// loops: how many times to play, -1 for ever. Set before the tween starts.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Seconds to wait before the first play.
    Tween& SetDelay(float seconds);
    /// Advance with unscaled time, so the tween runs while the time scale is 0.
    Tween& SetUpdate(bool independentOfTimeScale);
    /// Ties the tween to an object: it stops when the object is destroyed and is found by
    /// TweenManager::Kill(object).
    Tween& SetTarget(const engine::Object* object);
    /// Also stops the tween (silently) once `owner` is destroyed; for callbacks that use a
    /// component other than the animated object's.
    Tween& SetLink(const engine::Object* owner);
    /// Runs once, when the last loop ends (also on Complete, never on a plain Kill).
    Tween& OnComplete(std::function<void()> fn);
    /// Runs after every step that changed the value.
    Tween& OnUpdate(std::function<void()> fn);

    /// Stops the tween where it is; with complete, jumps to its end first (callbacks run).
    void Kill(bool complete = false);
    /// Jumps to the end of the last loop (an endless tween ends its current loop) and
    /// runs OnComplete.
    void Complete();
    void Pause();
    void Play();

    const std::shared_ptr<detail::Core>& core() const { return core_; }

protected:
    std::shared_ptr<detail::Core> core_;
};

/// A timeline of tweens and callbacks that plays as one tween. Appending to a sequence that
/// has finished or was killed starts it again with only the new content, so a component can
/// keep one sequence and feed it for its whole life.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core) : Tween(std::move(core)) {}

    /// Adds t after everything already in the sequence. t stops playing on its own; set its
    /// loops and delay before adding it (they fix its place in the timeline).
    Sequence& Append(const Tween& t);
    /// Adds t to start together with the piece appended (or inserted) last.
    Sequence& Join(const Tween& t);
    /// Adds t at `atSeconds` from the sequence's start.
    Sequence& Insert(float atSeconds, const Tween& t);
    /// Adds a pause at the end.
    Sequence& AppendInterval(float seconds);
    /// Runs fn when the sequence reaches its current end.
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

private:
    detail::SequenceCore* seq() const { return static_cast<detail::SequenceCore*>(core_.get()); }
};

}  // namespace tween
