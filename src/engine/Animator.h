#pragma once
// Animation state machine per model: named parameters, authored states with clip lengths,
// transitions on triggers, bools and clip ends. Renderers pose models from currentState().
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

struct AnimatorController {
    struct State {
        std::string name;
        float clipLength = 1.f;  // seconds at speed 1
        bool loop = true;
        std::string speedParameter;  // float parameter multiplying the speed, empty for none
        // Nothing shown in it moves with time (a wall standing): an animator resting in this
        // looping state sleeps out of the frame's walk, its time standing still, until a
        // trigger, a bool or Play wakes it.
        bool still = false;
    };
    struct Condition {
        enum class Kind { Trigger, BoolTrue, BoolFalse } kind = Kind::Trigger;
        std::string parameter;
    };
    struct Transition {
        std::string from;  // "Any" for any state
        std::string to;
        std::vector<Condition> conditions;  // all must hold
        bool onClipEnd = false;             // taken when a non-looping clip has ended
    };
    std::string name;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::string defaultState;
    std::map<std::string, float> defaultFloats;

    const State* Find(const std::string& n) const;
};

class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.f;

    void SetTrigger(const std::string& name) {
        triggers_[name] = true;
        changed_ = true;
        Wake();
    }
    void ResetTrigger(const std::string& name) { triggers_.erase(name); }
    bool IsTriggerSet(const std::string& name) const;
    void SetBool(const std::string& name, bool v) {
        bools_[name] = v;
        changed_ = true;
        Wake();
    }
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int v) { ints_[name] = v; }
    int GetInteger(const std::string& name) const;

    /// Jumps to a state at its start.
    void Play(const std::string& state);
    /// Back to the default state with the controller's default parameters.
    void Rebind();
    const std::string& currentState() const { return state_; }
    /// Seconds spent in the current state, scaled by speed and multipliers.
    float stateTime() const { return stateTime_; }
    /// Fraction of the clip played (may exceed 1 for loops).
    float normalizedTime() const;
    float CurrentClipLength() const;

    /// Applies transitions and advances by dt; called from Update with the frame's delta.
    void Advance(float dt);

    void Awake() override { Rebind(); }
    void Update() override;

private:
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    std::map<std::string, bool> triggers_, bools_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
    std::string state_;
    const AnimatorController::State* stateData_ = nullptr;
    const AnimatorController* stateOwner_ = nullptr;  // the controller stateData_ points into
    float stateTime_ = 0;
    // Transitions depend only on parameters and clip ends: re-test them only after a change.
    bool changed_ = true;
    bool clipEndTested_ = false;
};

}  // namespace engine
