#include "engine/Animator.h"

#include "engine/Scene.h"

namespace engine {

const AnimatorController::State* AnimatorController::Find(const std::string& n) const {
    for (const auto& s : states)
        if (s.name == n) return &s;
    return nullptr;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}
float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.f : it->second;
}
int Animator::GetInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

void Animator::Play(const std::string& state) {
    state_ = state;
    stateOwner_ = controller.get();
    stateData_ = controller ? controller->Find(state_) : nullptr;
    stateTime_ = 0;
    changed_ = true;
    clipEndTested_ = false;
    Wake();
}

void Animator::Rebind() {
    triggers_.clear();
    bools_.clear();
    floats_.clear();
    ints_.clear();
    stateTime_ = 0;
    state_.clear();
    stateData_ = nullptr;
    changed_ = true;
    clipEndTested_ = false;
    Wake();
    if (!controller) return;
    floats_ = controller->defaultFloats;
    state_ = controller->defaultState;
    stateOwner_ = controller.get();
    stateData_ = controller->Find(state_);
}

float Animator::CurrentClipLength() const {
    if (!controller) return 0;
    const bool cached = stateOwner_ == controller.get() && stateData_;
    const auto* s = cached ? stateData_ : controller->Find(state_);
    return s ? s->clipLength : 0;
}

float Animator::normalizedTime() const {
    const float len = CurrentClipLength();
    return len > 0 ? stateTime_ / len : 0.f;
}

bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    for (const auto& c : t.conditions) {
        switch (c.kind) {
            case AnimatorController::Condition::Kind::Trigger:
                if (!IsTriggerSet(c.parameter)) return false;
                break;
            case AnimatorController::Condition::Kind::BoolTrue:
                if (!GetBool(c.parameter)) return false;
                break;
            case AnimatorController::Condition::Kind::BoolFalse:
                if (GetBool(c.parameter)) return false;
                break;
        }
    }
    return true;
}

void Animator::Advance(float dt) {
    if (!controller) return;
    // state_ only changes through Play and Rebind, which refresh stateData_ with it.
    if (stateOwner_ != controller.get()) {
        if (stateOwner_ != controller.get()) changed_ = true;
        stateOwner_ = controller.get();
        stateData_ = controller->Find(state_);
    }
    const auto* st = stateData_;
    const bool clipEnded = st && !st->loop && stateTime_ >= st->clipLength;
    const bool test = changed_ || (clipEnded && !clipEndTested_);
    changed_ = false;
    if (clipEnded) clipEndTested_ = true;
    // At most a few transitions per frame, so a cycle of conditions cannot spin.
    for (int guard = 0; test && guard < 4; ++guard) {
        const AnimatorController::Transition* taken = nullptr;
        for (const auto& t : controller->transitions) {
            if (t.from != "Any" && t.from != state_) continue;
            if (t.from == "Any" && t.to == state_ && t.conditions.empty()) continue;
            if (t.onClipEnd && !(st && !st->loop && stateTime_ >= st->clipLength)) continue;
            if (t.conditions.empty() && !t.onClipEnd) continue;
            if (!ConditionsHold(t)) continue;
            taken = &t;
            break;
        }
        if (!taken) break;
        for (const auto& c : taken->conditions)
            if (c.kind == AnimatorController::Condition::Kind::Trigger) triggers_.erase(c.parameter);
        Play(taken->to);
        st = stateData_;
        changed_ = false;
    }
    float mult = speed;
    if (st && !st->speedParameter.empty()) mult *= GetFloat(st->speedParameter);
    stateTime_ += dt * mult;
}

void Animator::Update() {
    Advance(time().deltaTime);
    // Resting in a still state with nothing left to test: nothing changes until woken.
    if (!changed_ && stateData_ && stateData_->still && stateData_->loop && stateOwner_ == controller.get()) Sleep();
}

}  // namespace engine
