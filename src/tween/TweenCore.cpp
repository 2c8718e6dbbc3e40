/*
 * Turns elapsed time into tween progress. A step first uses up the delay, then Goto maps the total
 * seconds played to a loop and a progress t, hands both to the virtual Apply and runs the
 * callbacks. A sequence is itself such a tween: its Apply walks its items and drives nested tweens
 * through their own Goto. Callbacks may call Complete or Kill, so depth_ and two request flags
 * hold a completion back until the step under way has ended.
 */
#include "tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tween/TweenManager.h"

namespace tween::detail {

namespace {
constexpr float kForever = std::numeric_limits<float>::max();
}

float Core::FullDuration(bool nested) const {
    // Nested endless tweens count one loop, which keeps the sequence's length finite: duration 2
    // with loops -1 gives 2 when nested.
    if (!nested && loops < 0) return kForever;
    return duration * static_cast<float>(LoopCount(nested));
}

void Core::SlowStep(float dt) {
    // An empty sequence waits for content instead of finishing at once.
    if (sequence_ && duration <= 0.f && static_cast<SequenceCore*>(this)->items.empty()) return;
    if (!started && delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed < delay) return;
        // Only the time beyond the delay is played: with delay 0.5, 0.4 already waited and dt 0.3,
        // play begins at 0.2.
        dt = delayElapsed - delay;
    }
    Goto(position + dt, false);
}

void Core::Goto(float p, bool nested) {
    if (killed) return;
    ++depth_;
    if (!started) {
        started = true;
        Startup();
    }
    const int count = LoopCount(nested);
    const bool forever = !nested && loops < 0;
    const bool done = duration <= 0.f || (!forever && p >= duration * static_cast<float>(count));
    int loop = 0;
    float t = 1.f;
    if (done) {
        // The end is shown as t 1 of the last loop, not as t 0 of one past it: duration 2, 3 loops
        // and p 7 give loop 2 and position 6.
        loop = count - 1;
        position = duration > 0.f ? duration * static_cast<float>(count) : 0.f;
    } else if (count == 1 && !forever) {
        p = std::max(p, 0.f);
        t = p / duration;
        position = p;
    } else {
        p = std::max(p, 0.f);
        loop = static_cast<int>(std::floor(p / duration));
        t = (p - static_cast<float>(loop) * duration) / duration;
        position = p;
    }
    // Odd loops run backwards, so a yoyo tween with 2 loops ends at t 0, on its start value.
    if (loop & 1 && loopType == LoopType::Yoyo) t = 1.f - t;
    if (!killed) Apply(t, loop);
    if (!killed && onUpdate) {
        auto fn = onUpdate;  // the callback may replace itself
        fn();
    }
    if (!killed && done && !completed) {
        completed = true;
        if (onComplete) {
            auto fn = onComplete;
            fn();
        }
        if (!killed) Finished(nested);
    }
    --depth_;
    if (depth_ == 0 && (completeRequested_ || killRequested_)) RunRequests();
}

void Core::RunRequests() {
    const bool complete = completeRequested_, kill = killRequested_;
    // Cleared before Complete, whose own Goto looks at these flags again as it ends. Completing
    // comes before killing because Complete does nothing on a killed tween.
    completeRequested_ = killRequested_ = false;
    if (complete) Complete();
    if (kill) Kill(false);
}

void Core::Finished(bool nested) {
    // A nested tween stays unkilled so the next loop of its sequence can play it again.
    if (!nested) killed = true;
}

void Core::Kill(bool complete) {
    if (killed) return;
    if (complete) {
        if (depth_ > 0) {
            // Inside our own callback: finish the current step first.
            completeRequested_ = killRequested_ = true;
            return;
        }
        Complete();
    }
    killed = true;
    if (sequence_) {
        // What a killed sequence holds is over too.
        for (auto& it : static_cast<SequenceCore*>(this)->items)
            if (it.tween) it.tween->Kill(false);
    }
}

void Core::Complete() {
    if (killed || (completed && !IsSequence())) return;
    if (depth_ > 0) {
        completeRequested_ = true;
        return;
    }
    if (completed) return;
    const bool nested = parent != nullptr;
    delayElapsed = delay;
    if (!nested && loops < 0) {
        // Endless: finish the loop under way.
        const int saved = loops;
        // A temporary finite count gives Goto an end to reach: at position 5 with duration 2,
        // loops becomes 3 and play ends at 6.
        loops = duration > 0.f ? static_cast<int>(std::floor(position / duration)) + 1 : 1;
        Goto(FullDuration(false), false);
        loops = saved;
        return;
    }
    Goto(FullDuration(nested), nested);
}

void Core::CollectTargeting(const void* key, std::vector<std::shared_ptr<Core>>& out) {
    if (!killed && target == key) out.push_back(shared_from_this());
}

// Sequences ---------------------------------------------------------------------------------

bool SequenceCore::Insert(float at, const std::shared_ptr<Core>& t) {
    if (!t || t.get() == this || t->parent || t->killed) return false;
    for (Core* p = parent; p; p = p->parent)
        if (p == t.get()) return false;
    ReviveIfDone();
    at = std::max(at, 0.f);
    t->parent = this;
    Item item;
    // The child's delay is built into its start, since Goto knows no delay: at 1 with delay 0.5
    // and 3 loops of 2 seconds, it starts at 1.5 and the sequence lasts at least 7.5.
    item.start = at + t->delay;
    item.tween = t;
    items.push_back(std::move(item));
    lastStart = at;
    duration = std::max(duration, at + t->delay + t->FullDuration(true));
    return true;
}

void SequenceCore::InsertCallback(float at, std::function<void()> fn) {
    ReviveIfDone();
    Item item;
    item.start = std::max(at, 0.f);
    item.callback = std::move(fn);
    items.push_back(std::move(item));
    lastStart = item.start;
    duration = std::max(duration, item.start);
}

void SequenceCore::ReviveIfDone() {
    if (!killed && !completed) return;
    ReleaseContent();
    duration = 0.f;
    position = 0.f;
    lastStart = 0.f;
    lastLoop_ = -1;
    delayElapsed = delay;
    started = false;
    completed = false;
    killed = false;
    // Stops an Apply that is still looping over the old items, as one of its callbacks may have
    // led here.
    ++generation_;
    if (!inManager && HasManager()) manager->Adopt(shared_from_this());
}

void SequenceCore::ReleaseContent() {
    for (auto& it : items)
        if (it.tween) it.tween->parent = nullptr;
    items.clear();
}

void SequenceCore::Apply(float t, int loopIndex) {
    const float local = Evaluate(ease, t) * duration;
    if (loopIndex != lastLoop_) {
        // A new loop arms callbacks and nested tweens again; the first loop has nothing to reset.
        if (lastLoop_ >= 0) {
            for (auto& it : items) {
                it.fired = false;
                if (it.tween) it.tween->completed = false;
            }
        }
        lastLoop_ = loopIndex;
    }
    const unsigned gen = generation_;
    // By index: callbacks may append to this very sequence.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (killed || gen != generation_) return;
        const float start = items[i].start;
        if (!items[i].tween) {
            if (!items[i].fired && local >= start) {
                items[i].fired = true;
                // Copied because the callback may append items and so move the stored function in
                // memory.
                auto fn = items[i].callback;
                if (fn) fn();
            }
            continue;
        }
        std::shared_ptr<Core> tw = items[i].tween;  // stays alive through its callbacks
        if (tw->killed) continue;
        if (!tw->TargetAlive()) {
            tw->killed = true;
            continue;
        }
        const float childLocal = local - start;
        if (childLocal < 0.f) {
            // Rewound before its start (a restarted or yoyo loop): show its start value.
            if (tw->started && tw->position > 0.f) {
                tw->Goto(0.f, true);
                tw->completed = false;
            }
            continue;
        }
        const float full = tw->FullDuration(true);
        // A finished tween is not written again, which leaves its property to later items. One
        // jumped over in a single long step still gets its final Goto.
        if (tw->completed && childLocal >= full) continue;
        tw->Goto(std::min(childLocal, full), true);
    }
}

void SequenceCore::Finished(bool nested) {
    (void)nested;  // stays usable: appending after the end plays the new content
}

bool SequenceCore::Targets(const void* key) const {
    if (target == key) return true;
    for (const auto& it : items)
        if (it.tween && it.tween->Targets(key)) return true;
    return false;
}

void SequenceCore::CollectTargeting(const void* key, std::vector<std::shared_ptr<Core>>& out) {
    if (killed) return;
    if (target == key) {
        // The sequence stands for its contents here, so its nested tweens are not listed as well.
        out.push_back(shared_from_this());
        return;
    }
    for (auto& it : items)
        if (it.tween) it.tween->CollectTargeting(key, out);
}

}  // namespace tween::detail
