/*
 * Runs a state machine over animation states: it tracks the current state and its time, and
 * follows the controller's transitions when their conditions hold. Parameter names become
 * process-wide ids, and each controller is resolved once into indices, so a frame mostly compares
 * integers. Triggers, bools, Play and Rebind mark the animator changed; Transit tests transitions
 * only then, or once when a non-looping clip ends. Bind must come before Enter, which reads the
 * resolved table.
 */
#include "engine/Animator.h"

#include <cmath>
#include <mutex>

#include "engine/Scene.h"

namespace engine {

namespace {

// Parameter names by id, for every animator of the process (composition may run on a worker
// thread, hence the lock).
struct Names {
    std::mutex lock;
    std::map<std::string, int, std::less<>> ids;
};

Names& TheNames() {
    // Never deleted, so the table can still be used while other statics are being destroyed at
    // exit.
    static Names* names = new Names();
    return *names;
}

constexpr int kAnyState = -2;  // a transition from "Any"

}  // namespace

struct AnimatorController::Resolved {
    struct Condition {
        AnimatorController::Condition::Kind kind;
        int parameter;
    };
    struct Transition {
        int from;  // a state index, kAnyState, or -1 for a name that is no state
        int to;    // a state index or -1
        // These point at the strings in the controller's own transitions, so that list must not
        // change once it has been resolved.
        const std::string* fromName;
        const std::string* toName;
        std::vector<Resolved::Condition> conditions;
        bool onClipEnd;
    };
    std::vector<Transition> transitions;
    std::vector<int> speedParameter;  // per state, -1 for none
    std::vector<std::pair<int, float>> defaultFloats;
    int defaultState = -1;
};

// With duplicate names the first state wins. The pointer is into states, which lets callers derive
// an index by subtraction.
const AnimatorController::State* AnimatorController::Find(const std::string& n) const {
    for (const auto& s : states)
        if (s.name == n) return &s;
    return nullptr;
}

const AnimatorController::Resolved& AnimatorController::resolved() const {
    // Built on first use and then kept: later edits to states, transitions or defaults are not
    // picked up.
    if (resolved_) return *resolved_;
    auto indexOf = [this](const std::string& n) {
        const State* s = Find(n);
        return s ? static_cast<int>(s - states.data()) : -1;
    };
    auto r = std::make_shared<Resolved>();
    for (const auto& t : transitions) {
        Resolved::Transition rt{
            t.from == "Any" ? kAnyState : indexOf(t.from), indexOf(t.to), &t.from, &t.to, {}, t.onClipEnd};
        for (const auto& c : t.conditions) rt.conditions.push_back({c.kind, Animator::ParameterId(c.parameter)});
        r->transitions.push_back(std::move(rt));
    }
    for (const auto& s : states)
        r->speedParameter.push_back(s.speedParameter.empty() ? -1 : Animator::ParameterId(s.speedParameter));
    for (const auto& [n, v] : defaultFloats) r->defaultFloats.emplace_back(Animator::ParameterId(n), v);
    r->defaultState = indexOf(defaultState);
    resolved_ = std::move(r);
    return *resolved_;
}

int Animator::ParameterId(std::string_view name) {
    Names& names = TheNames();
    std::lock_guard<std::mutex> hold(names.lock);
    auto it = names.ids.find(name);
    // Ids count up from 0 in order of first use, so they serve directly as indices into params_.
    if (it == names.ids.end()) it = names.ids.emplace(std::string(name), static_cast<int>(names.ids.size())).first;
    return it->second;
}

// Looks up without registering. The -1 for an unknown name is accepted by the setters, which
// ignore it, and by the getters, which return false or 0.
int Animator::KnownId(std::string_view name) {
    Names& names = TheNames();
    std::lock_guard<std::mutex> hold(names.lock);
    auto it = names.ids.find(name);
    return it == names.ids.end() ? -1 : it->second;
}

// Needs an id of 0 or more. It may resize params_, which invalidates pointers obtained from Peek.
Animator::Parameter& Animator::Slot(int id) {
    // Sized to every name known at bind time, so this grows only for a name new since.
    if (static_cast<std::size_t>(id) >= params_.size()) params_.resize(static_cast<std::size_t>(id) + 1);
    return params_[static_cast<std::size_t>(id)];
}

const Animator::Parameter* Animator::Peek(int id) const {
    return id >= 0 && static_cast<std::size_t>(id) < params_.size() ? &params_[static_cast<std::size_t>(id)] : nullptr;
}

void Animator::SetTrigger(int id) {
    if (id < 0) return;
    // Stays set until a transition that uses it is taken, or until ResetTrigger or Rebind.
    Slot(id).trigger = true;
    changed_ = true;
    Wake();
}
void Animator::ResetTrigger(int id) {
    // No change is marked: no condition waits for a cleared trigger, so this cannot make a
    // transition possible.
    if (id >= 0 && static_cast<std::size_t>(id) < params_.size()) params_[static_cast<std::size_t>(id)].trigger = false;
}
bool Animator::IsTriggerSet(int id) const {
    const Parameter* p = Peek(id);
    return p && p->trigger;
}
void Animator::SetBool(int id, bool v) {
    if (id < 0) return;
    Slot(id).b = v;
    changed_ = true;
    Wake();
}
bool Animator::GetBool(int id) const {
    const Parameter* p = Peek(id);
    return p && p->b;
}
void Animator::SetFloat(int id, float v) {
    // Conditions test only triggers and bools, so a float needs no new test; as a speed factor it
    // is read afresh on each advance.
    if (id >= 0) Slot(id).f = v;
}
float Animator::GetFloat(int id) const {
    const Parameter* p = Peek(id);
    return p ? p->f : 0.f;
}
void Animator::SetInteger(int id, int v) {
    if (id >= 0) Slot(id).i = v;
}
int Animator::GetInteger(int id) const {
    const Parameter* p = Peek(id);
    return p ? p->i : 0;
}

void Animator::Bind() {
    // Remembers whose data is cached, so that Transit can notice a replaced controller.
    stateOwner_ = controller.get();
    resolved_ = controller ? &controller->resolved() : nullptr;
}

void Animator::Enter(int stateIndex) {
    stateIndex_ = stateIndex;
    stateData_ = stateIndex >= 0 ? &controller->states[static_cast<std::size_t>(stateIndex)] : nullptr;
    speedParameter_ = stateIndex >= 0 ? resolved_->speedParameter[static_cast<std::size_t>(stateIndex)] : -1;
}

// Must run before the state or its time changes, since normalizedTime still reads the outgoing
// state.
void Animator::Leave() {
    previousState_ = state_;  // into the room it has: a steady frame allocates nothing
    previousStateTime_ = stateTime_;
    previousNormalizedTime_ = normalizedTime();
}

void Animator::Settle() {
    const auto* st = stateData_;
    // The time at which the clip's end needs testing: 0.5 for a fresh non-looping 0.5 s clip, and
    // infinity once tested or when looping.
    clipEndAt_ = st && !st->loop && !clipEndTested_ ? st->clipLength : INFINITY;
    rests_ = st && st->still && st->loop;
}

void Animator::Play(const std::string& state) {
    Leave();
    state_ = state;
    Bind();
    const auto* s = controller ? controller->Find(state_) : nullptr;
    // An unknown name is kept in state_ with index -1; it has no clip data, but transitions can
    // still leave it by name.
    Enter(s ? static_cast<int>(s - controller->states.data()) : -1);
    stateTime_ = 0;
    changed_ = true;
    clipEndTested_ = false;
    Settle();
    Wake();
}

void Animator::Rebind() {
    // Parameters and state are cleared even without a controller, so nothing from an earlier one
    // remains.
    for (auto& p : params_) p = Parameter{};
    stateTime_ = 0;
    state_.clear();
    previousState_.clear();
    previousStateTime_ = previousNormalizedTime_ = 0;
    stateData_ = nullptr;
    stateIndex_ = -1;
    speedParameter_ = -1;
    changed_ = true;
    clipEndTested_ = false;
    Settle();
    Wake();
    if (!controller) return;
    Bind();
    // Room for every name registered so far: later sets of them never allocate.
    const int known = [] {
        Names& names = TheNames();
        std::lock_guard<std::mutex> hold(names.lock);
        return static_cast<int>(names.ids.size());
    }();
    // Touching the highest id sizes the whole vector: with 12 names known, Slot(11) makes 12
    // entries.
    if (known > 0) Slot(known - 1);
    for (const auto& [id, v] : resolved_->defaultFloats) Slot(id).f = v;
    state_ = controller->defaultState;
    Enter(resolved_->defaultState);
    Settle();
}

float Animator::CurrentClipLength() const {
    if (!controller) return 0;
    // After a controller swap stateData_ still points into the old one, so the state is looked up
    // by name until the next Bind.
    const bool cached = stateOwner_ == controller.get() && stateData_;
    const auto* s = cached ? stateData_ : controller->Find(state_);
    return s ? s->clipLength : 0;
}

float Animator::normalizedTime() const {
    const float len = CurrentClipLength();
    // Not wrapped for loops: 2.5 s into a 1 s clip gives 2.5. A missing or zero length gives 0.
    return len > 0 ? stateTime_ / len : 0.f;
}

float Animator::Multiplier() const {
    float mult = speed;
    // A speed of 2 with a parameter of 0.5 gives 1; a parameter without a slot reads as 0 and
    // stops the time.
    if (speedParameter_ >= 0) mult *= GetFloat(speedParameter_);
    return mult;
}

void Animator::Advance(float dt) {
    if (Quiet()) {
        stateTime_ += dt * Multiplier();
        return;
    }
    Transit(dt);
}

void Animator::Transit(float dt) {
    if (!controller) return;
    // state_ only changes through Play and Rebind, which refresh the state with it.
    if (stateOwner_ != controller.get()) {
        changed_ = true;
        Bind();
        const auto* s = controller->Find(state_);
        Enter(s ? static_cast<int>(s - controller->states.data()) : -1);
    }
    const auto* st = stateData_;
    const bool clipEnded = st && !st->loop && stateTime_ >= st->clipLength;
    // A finished clip stays finished on every later frame, so clipEndTested_ limits it to one
    // test; after that only a changed trigger or bool leads to another.
    const bool test = changed_ || (clipEnded && !clipEndTested_);
    changed_ = false;
    if (clipEnded) clipEndTested_ = true;
    // At most a few transitions per frame, so a cycle of conditions cannot spin.
    for (int guard = 0; test && guard < 4; ++guard) {
        const AnimatorController::Resolved::Transition* taken = nullptr;
        // List order is priority: the first transition that passes every check is taken.
        for (const auto& t : resolved_->transitions) {
            const bool any = t.from == kAnyState;
            // A state the controller does not have is matched by its name.
            if (!any && (stateIndex_ >= 0 ? t.from != stateIndex_ : *t.fromName != state_)) continue;
            // Without conditions, an "Any" transition would keep re-entering its own target; one
            // with conditions may restart the current state.
            if (any && t.conditions.empty() && (t.to >= 0 ? t.to == stateIndex_ : *t.toName == state_)) continue;
            if (t.onClipEnd && !(st && !st->loop && stateTime_ >= st->clipLength)) continue;
            if (t.conditions.empty() && !t.onClipEnd) continue;
            bool hold = true;
            for (const auto& c : t.conditions) {
                const Parameter* p = Peek(c.parameter);
                switch (c.kind) {
                    case AnimatorController::Condition::Kind::Trigger:
                        hold = p && p->trigger;
                        break;
                    case AnimatorController::Condition::Kind::BoolTrue:
                        hold = p && p->b;
                        break;
                    case AnimatorController::Condition::Kind::BoolFalse:
                        // A bool that was never set counts as false, so this condition holds for
                        // it.
                        hold = !(p && p->b);
                        break;
                }
                if (!hold) break;
            }
            if (!hold) continue;
            taken = &t;
            break;
        }
        if (!taken) break;
        // Only the taken transition's triggers are used up, so one trigger cannot drive a second
        // step in the next pass; other triggers stay set.
        for (const auto& c : taken->conditions)
            if (c.kind == AnimatorController::Condition::Kind::Trigger) ResetTrigger(c.parameter);
        Leave();
        state_ = *taken->toName;
        Enter(taken->to);
        stateTime_ = 0;
        clipEndTested_ = false;
        // The next pass has to judge clip ends by the new state, not the one just left.
        st = stateData_;
        changed_ = false;
    }
    Settle();
    // Time is added after the tests, so an end is seen one call later. At speed 1 with steps of
    // 0.2, a 0.5 s clip reaches 0.6 on the third call; the fourth switches state and starts it at
    // 0.2, dropping the 0.1 overshoot.
    stateTime_ += dt * Multiplier();
}

void Animator::Update() {
    Advance(time().deltaTime);
    // Resting in a still state with nothing left to test: nothing changes until woken.
    if (rests_ && !changed_ && stateOwner_ == controller.get()) Sleep();
}

}  // namespace engine
