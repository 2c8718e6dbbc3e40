/*
 * Moves a component in and out of the scene's frame walks as it is enabled, disabled, put to sleep
 * or woken, and forwards its routines to the scene. enableCalled_ pairs each OnDisable with an
 * earlier OnEnable.
 */
#include "engine/Component.h"

#include "engine/Scene.h"

namespace engine {

void Component::SetEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    if (!owner_ || destroyed_) return;
    if (e) {
        if (isActiveAndEnabled() && !enableCalled_) {
            if (!awoken_) {
                awoken_ = true;
                Awake();
            }
            // Set before OnEnable runs, so a hook that disables its own component still gets the
            // matching OnDisable.
            enableCalled_ = true;
            scene().JoinPhases(this);
            OnEnable();
        }
    } else if (enableCalled_) {
        enableCalled_ = false;
        scene().LeavePhases(this);
        OnDisable();
    }
}

void Component::Sleep() {
    if (asleep_) return;
    asleep_ = true;
    // A component that is not enabled has no place in the walks to give up; only the flag changes.
    if (owner_ && enableCalled_) scene().LeavePhases(this);
}

void Component::Wake() {
    if (!asleep_) return;
    asleep_ = false;
    if (owner_ && enableCalled_ && !destroyed_) scene().RejoinPhases(this);
}

RoutineId Component::StartCoroutine(Routine routine) {
    if (!isActiveAndEnabled()) return 0;  // an inactive object cannot run routines
    startedRoutine_ = true;
    return scene().StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    if (owner_) scene().StopRoutine(id);
}

void Component::StopAllCoroutines() {
    if (owner_) scene().StopRoutinesOf(this);
}

}  // namespace engine
