/*
 * Forwards handle calls to the shared core, so a change made through one copy shows in all of
 * them. Every method tolerates an empty handle, and setters return *this for chaining. Sequence
 * methods turn their arguments into positions on the core's timeline.
 */
#include "tween/Tween.h"

#include <cmath>

namespace tween {

float Tween::Duration(bool includeLoops) const {
    if (!core_) return 0.f;
    return includeLoops ? core_->FullDuration(core_->parent != nullptr) : core_->duration;
}

float Tween::Elapsed(bool includeLoops) const {
    if (!core_) return 0.f;
    if (includeLoops || core_->duration <= 0.f) return core_->position;
    // Removes the whole loops already played: position 2.5 with duration 1 gives 0.5. At the very
    // end this would give 0, so a completed tween reports the full duration instead.
    const float p = core_->position - std::floor(core_->position / core_->duration) * core_->duration;
    return core_->completed ? core_->duration : p;
}

int Tween::CompletedLoops() const {
    if (!core_ || core_->duration <= 0.f) return core_ && core_->completed ? 1 : 0;
    // The small allowance counts a loop whose position falls just short of its end through float
    // rounding. Zero-length tweens cannot be divided and count 1 once completed.
    return static_cast<int>(std::floor(core_->position / core_->duration + 1e-6f));
}

Tween& Tween::SetEase(Ease ease) {
    if (core_) core_->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // Ignored once the tween has started, as is SetDelay; any negative count becomes -1, endless.
    if (core_ && !core_->started) {
        core_->loops = loops < 0 ? -1 : loops;
        core_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (core_ && !core_->started) core_->delay = seconds > 0.f ? seconds : 0.f;
    return *this;
}

Tween& Tween::SetUpdate(bool independentOfTimeScale) {
    if (core_) core_->independentUpdate = independentOfTimeScale;
    return *this;
}

Tween& Tween::SetTarget(const engine::Object* object) {
    if (core_) {
        core_->target = object;
        // The life token is stored with the pointer, and passing null clears both.
        core_->targetLife = object ? object->Life() : nullptr;
    }
    return *this;
}

Tween& Tween::SetLink(const engine::Object* owner) {
    if (core_) core_->linkLife = owner ? owner->Life() : nullptr;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (core_) core_->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (core_) core_->onUpdate = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (core_) core_->Kill(complete);
}

void Tween::Complete() {
    if (core_) core_->Complete();
}

void Tween::Pause() {
    if (core_) core_->paused = true;
}

void Tween::Play() {
    if (core_) core_->paused = false;
}

Sequence& Sequence::Append(const Tween& t) {
    if (core_) {
        // Must come before duration is read, because reviving a finished sequence changes where
        // its end lies.
        seq()->ReviveIfDone();
        seq()->Insert(seq()->duration, t.core());
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& t) {
    if (core_) {
        seq()->ReviveIfDone();
        // Uses the start of the latest piece, not its end, so both run side by side.
        seq()->Insert(seq()->lastStart, t.core());
    }
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& t) {
    // Takes an absolute time and, unlike Append and Join, does not revive a finished sequence.
    if (core_) seq()->Insert(atSeconds, t.core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // A zero or negative interval changes nothing, and does not revive the sequence either.
    if (core_ && seconds > 0.f) {
        seq()->ReviveIfDone();
        seq()->Extend(seconds);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (core_) {
        seq()->ReviveIfDone();
        seq()->InsertCallback(seq()->duration, std::move(fn));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (core_) seq()->InsertCallback(atSeconds, std::move(fn));
    return *this;
}

}  // namespace tween
