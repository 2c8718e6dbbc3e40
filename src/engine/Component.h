#pragma once
// Base of all behaviour attached to a GameObject. Lifecycle (see src/engine/README.md):
// Awake, OnEnable when added to an active object; Start before the first Update, once every
// object created in the same frame has been awoken; OnDisable/OnDestroy at deactivation or
// at the end of the frame that destroyed it.
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

class Scene;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const { return owner_->transform(); }
    Scene& scene() const { return owner_->scene(); }
    const Time& time() const { return *clock_; }

    bool enabled() const { return enabled_; }
    /// Enabling an active component runs OnEnable; disabling runs OnDisable (routines go on).
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

    /// Leaves the frame's walks (FixedUpdate, Update, LateUpdate) until Wake: for a component
    /// with nothing to do for now, such as a finished particle system, so that it costs the
    /// loop nothing. Its place in the walks is kept: once awake it runs where it ran before.
    /// Enabling, disabling and routines are not affected.
    void Sleep();
    /// Back into the walks; called during a walk, it still runs in that walk if its place
    /// comes after the component being called.
    void Wake();
    bool asleep() const { return asleep_; }

    /// Runs the routine up to its first wait, then resumes it from the loop. Returns its id.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions mark the hook as absent so the loop stops calling it.
    virtual void FixedUpdate() { absentHooks_ |= kNoFixedUpdate; }
    virtual void Update() { absentHooks_ |= kNoUpdate; }
    virtual void LateUpdate() { absentHooks_ |= kNoLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    const Time* clock_ = nullptr;  // the owner's scene's, kept at attach: read by most updates
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not since
    bool destroyPending_ = false;
    bool destroyed_ = false;
    bool asleep_ = false;
    bool startedRoutine_ = false;  // has started a routine at some time: deactivation looks for them
    static constexpr unsigned char kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4;
    static constexpr unsigned char kAllHooksAbsent = kNoFixedUpdate | kNoUpdate | kNoLateUpdate;
    unsigned char absentHooks_ = 0;
    std::uint64_t order_ = 0;    // creation order: Starts of one batch run in it
    std::uint64_t joinSeq_ = 0;  // enabling order: the place in the per-hook walks
};

}  // namespace engine
