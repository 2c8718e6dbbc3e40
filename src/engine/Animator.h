#pragma once
// Animation state machine per model: named parameters, authored states with clip lengths,
// transitions on triggers, bools and clip ends. Renderers pose models from currentState().
//
// Parameter names are resolved to ids once (Animator::ParameterId, the same id in every
// animator), and a controller's states and transitions to indices the first time an animator
// binds it, so setting a parameter or advancing a frame looks nothing up by name.
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <string_view>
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

    /// The controller with its names resolved; made on first use, so set the controller up
    /// before an animator binds it.
    struct Resolved;
    const Resolved& resolved() const;

private:
    mutable std::shared_ptr<const Resolved> resolved_;
};

class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.f;

    /// The id of a parameter name (registered on its first use, then found without
    /// allocating). Ids are small and the same in every animator.
    static int ParameterId(std::string_view name);

    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(ParameterId(name)); }
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(ParameterId(name)); }
    bool IsTriggerSet(int id) const;
    bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(KnownId(name)); }
    void SetBool(int id, bool v);
    void SetBool(std::string_view name, bool v) { SetBool(ParameterId(name), v); }
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(KnownId(name)); }
    void SetFloat(int id, float v);
    void SetFloat(std::string_view name, float v) { SetFloat(ParameterId(name), v); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(KnownId(name)); }
    void SetInteger(int id, int v);
    void SetInteger(std::string_view name, int v) { SetInteger(ParameterId(name), v); }
    int GetInteger(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(KnownId(name)); }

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
    /// The state left last and where it stood then (seconds, fraction of its clip), so a pose
    /// can start from where the one before left off; empty before the first change.
    const std::string& previousState() const { return previousState_; }
    float previousStateTime() const { return previousStateTime_; }
    float previousNormalizedTime() const { return previousNormalizedTime_; }

    /// Applies transitions and advances by dt; called from Update with the frame's delta.
    void Advance(float dt);

    void Awake() override { Rebind(); }
    void Update() override;

private:
    struct Parameter {
        float f = 0.f;
        int i = 0;
        bool trigger = false;
        bool b = false;
    };
    /// The id of a registered name, or -1 (a getter registers nothing).
    static int KnownId(std::string_view name);
    Parameter& Slot(int id);
    const Parameter* Peek(int id) const;
    // Takes the controller's resolved form (again after the controller was replaced).
    void Bind();
    void Enter(int stateIndex);
    // Keeps the state being left as the previous one.
    void Leave();
    // Advance when a transition may be due: binds a replaced controller, tests the
    // transitions, then advances. Out of line, so that the plain advance stays small.
    [[gnu::noinline]] void Transit(float dt);
    // speed times the state's speed parameter, if it has one.
    float Multiplier() const;

    std::vector<Parameter> params_;  // by parameter id
    std::string state_;
    const AnimatorController::State* stateData_ = nullptr;
    int stateIndex_ = -1;                             // in the controller's states, -1 for a state it does not have
    int speedParameter_ = -1;                         // the state's speed parameter id, -1 for none
    const AnimatorController* stateOwner_ = nullptr;  // the controller stateData_ points into
    const AnimatorController::Resolved* resolved_ = nullptr;
    float stateTime_ = 0;
    std::string previousState_;
    float previousStateTime_ = 0;
    float previousNormalizedTime_ = 0;
    // Transitions depend only on parameters and clip ends: re-test them only after a change.
    bool changed_ = true;
    bool clipEndTested_ = false;
    // Kept with the state (Settle): the state time at which a clip end waits to be seen
    // (infinite when none can), and whether the state is one to rest in.
    float clipEndAt_ = INFINITY;
    bool rests_ = false;
    void Settle();
    // Nothing changed and no clip end waits to be seen: no transition can be taken, only the
    // clock moves (most animators in most frames).
    bool Quiet() const {
        return !changed_ && stateOwner_ && stateOwner_ == controller.get() && !(stateTime_ >= clipEndAt_);
    }
};

}  // namespace engine
