#pragma once
// The one scene: owns every game object, runs the frame loop, the routines and the timers.
//
// Frame order (Step):
//   input hooks -> pending Starts -> fixed steps (0.02 s each, FixedUpdate) -> pending Starts
//   -> Update -> routines and timers -> after-routine hooks (tweens) -> LateUpdate
//   -> render hooks -> end-of-frame destroys.
// Walks over the component list never see removals mid-walk: destroys are queued to the end
// of the frame, and components added during a walk join the next walk.
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace engine {

class Component;
class PrefabRegistry;

class Scene {
public:
    enum class Phase { Input, AfterRoutines, Render };
    using TimerId = std::uint64_t;

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Creates an active object, under parent when given.
    GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr);
    /// Queues the object (with its children) for destruction at the end of the frame.
    void Destroy(GameObject* go);
    void Destroy(Component* c);
    /// Destroys at once; only outside a walk (authoring tools, teardown).
    void DestroyImmediate(GameObject* go);
    /// Takes objects without children out of the scene to be reused: each is deactivated
    /// (OnDisable, its routines stop), detached from its parent and left out of objects(),
    /// and every handle to it or its components reads empty, as after a destroy. The scene
    /// keeps them until Unpark or its end. One pass over the scene for the whole batch.
    void Park(const std::vector<GameObject*>& gos);
    /// Brings a parked object back as a created one comes: last in objects(), under parent,
    /// at the parent's origin, still inactive (the caller resets its state, then activates it).
    void Unpark(GameObject* go, Transform* parent);
    std::size_t parkedCount() const { return parked_.size(); }
    /// First object with this name (active or not), or null.
    GameObject* Find(const std::string& name) const;
    std::size_t objectCount() const { return objects_.size(); }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    /// Advances every clock by realDelta seconds and runs one frame.
    void Step(float realDelta);
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    /// The engine's shared random source; seed it for repeatable runs.
    Random& random() { return random_; }
    PrefabRegistry& prefabs() { return *prefabs_; }

    void AddHook(Phase phase, std::function<void()> fn);

    /// Per-scene service of type T (created on first use, destroyed with the scene), for
    /// libraries above the engine that need one driver per scene (the tween driver).
    template <class T>
    T& Extension() {
        // A slot per type, numbered once per program: a lookup is an index, not a search.
        static const std::size_t slot = NewExtensionSlot();
        if (slot < extensions_.size() && extensions_[slot]) return *static_cast<T*>(extensions_[slot].get());
        auto made = std::make_shared<T>(*this);  // may make extensions of its own
        if (slot >= extensions_.size()) extensions_.resize(slot + 1);
        extensions_[slot] = made;
        return *made;
    }
    static std::size_t NewExtensionSlot();

    /// Runs fn once after `seconds` of unscaled time, on the loop. Cancel with CancelTimer.
    TimerId AddTimer(float seconds, std::function<void()> fn);
    /// The same, skipped once owner is destroyed: fn may capture the owner itself instead of
    /// a handle to it (a capture of one pointer is kept without allocating).
    TimerId AddTimer(float seconds, const Object& owner, std::function<void()> fn);
    void CancelTimer(TimerId id);

    void ApplicationPause(bool paused);
    void ApplicationQuit();
    /// Disables and destroys everything (OnDisable, OnDestroy), as at the scene's end.
    void Shutdown();

    /// Set while a walk runs; structural changes are queued meanwhile.
    bool walking() const { return walkDepth_ > 0; }

    // Used by Component / GameObject.
    RoutineId StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component* owner);
    void RegisterComponent(Component* c);
    /// An enabled, active component joins the per-hook lists the loop walks (and, before
    /// its first Start, the queue of Starts); a sleeping one only takes its place in them.
    void JoinPhases(Component* c);
    /// A component that is disabled, deactivated, destroyed or asleep leaves the walks.
    void LeavePhases(Component* c);
    /// A woken component goes back to its place in the walks.
    void RejoinPhases(Component* c);
    std::size_t runningRoutines() const;

private:
    struct Running {
        // What the resume loop reads, together. The first frame it may resume in: the one
        // after its start, and never once stopped.
        long long readyFrame = 0;
        // The top frame's wait, copied when it suspends, so the resume loop tests a timed
        // wait without reaching into the coroutine frame.
        Routine::WaitKind kind = Routine::WaitKind::None;
        bool stopped = false;
        bool resuming = false;
        Routine::Handle top;  // the frame that waits: the stack's last
        double until = 0;
        RoutineId id = 0;
        Component* owner = nullptr;
        std::vector<Routine::Handle> stack;  // awaited child routines on top
    };
    struct Timer {
        TimerId id;
        double due;
        std::function<void()> fn;
        std::shared_ptr<Liveness> owner;  // empty for a timer without one
    };
    template <class F>
    void Walk(F&& f);
    // The components one hook is called on, in the order they were enabled (joinSeq_). A
    // component leaves at once (its entry is cleared, keeping its seq, and the holes are closed
    // before a walk once they are many), so the walk itself reads nothing but the entries.
    struct PhaseEntry {
        Component* c;  // null once it left
        std::uint64_t seq;
    };
    struct PhaseList {
        std::vector<PhaseEntry> entries;  // sorted by seq
        std::size_t holes = 0;
        bool walking = false;
        // While walked: the entry being called, the end of the walk, and the first seq given
        // out during it (components enabled during a walk join the next one).
        std::size_t at = 0, end = 0;
        std::uint64_t walkSeq = 0;
    };
    static constexpr int kFixedUpdateHook = 0, kUpdateHook = 1, kLateUpdateHook = 2, kHooks = 3;
    static unsigned char AbsentBit(int hook);
    template <class F>
    void WalkPhase(int hook, F&& f);
    // Where an entry of this seq is, or would go.
    static std::size_t Locate(const PhaseList& list, std::uint64_t seq);
    // Step calls these three only when something waits for them (a Start, a due timer, a
    // destroy): most frames have none.
    void RunPendingStarts();
    void ResumeRoutines();
    // Resumes a routine until it waits, ends or is stopped.
    void Drive(Running& r);
    // Drive past the first resume: children, ends and stops.
    void DriveOn(Running& r);
    // Frees the frames of a routine that ended or was stopped.
    void Finish(Running& r);
    // Marks it stopped; frees it now unless it is running.
    void Stop(Running& r);
    // Stops the routines that match, wherever they wait.
    template <class Match>
    void StopWhere(Match match);
    // The timed routines due at gameNow go back into the walk.
    void ReturnDueTimed(double gameNow);
    void RunTimers();  // see RunPendingStarts
    void FlushDestroys();
    void DestroyNow(GameObject* go);
    void TearDownComponent(Component* c);
    // Drops torn-down components from the walk and start lists.
    void PurgeTornDown();
    void ReleaseObject(GameObject* go);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> parked_;
    std::vector<Component*> components_;
    // Only enabled, active, awake components that may have the hook.
    PhaseList phases_[kHooks];
    std::uint64_t nextJoin_ = 1;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startBatch_;  // the Starts one RunPendingStarts runs, kept for its room
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    // Records stay where they are made (a routine's body may start others while it runs,
    // which appends here), so the lists hold pointers: routines_ in start order, the resume
    // order, and the records of ended routines, reused by the next starts.
    std::vector<std::unique_ptr<Running>> records_;
    std::vector<Running*> routines_;
    std::vector<Running*> spareRoutines_;
    // Routines waiting on game time that a walk found not due, out of the walk until their
    // time comes, then back at their place (ids grow in the start order). Most frames have
    // none due and only compare nextTimedDue_.
    std::vector<Running*> timedRoutines_;
    double nextTimedDue_ = std::numeric_limits<double>::infinity();
    bool routineTimed_ = false;  // the walk passed one waiting on game time: the end pass takes it out
    bool timedStopped_ = false;  // a record in timedRoutines_ is stopped
    int stopDepth_ = 0;          // stops under way (a freed frame's destructor may stop more)
    std::vector<Timer> timers_;
    std::vector<Timer> dueTimers_;  // the timers one RunTimers calls, kept for its room
    // No timer is due before this (a cancelled one may hold it early): most frames have
    // nothing due and skip the walk.
    double nextDue_ = std::numeric_limits<double>::infinity();
    std::vector<std::function<void()>> hooks_[3];
    std::vector<std::shared_ptr<void>> extensions_;  // by Extension slot
    Time time_;
    Random random_;
    std::unique_ptr<PrefabRegistry> prefabs_;
    RoutineId nextRoutine_ = 1;
    bool routineStopped_ = false;  // a record in routines_ is stopped: the resume loop returns it
    TimerId nextTimer_ = 1;
    int walkDepth_ = 0;
    GameObject* parking_ = nullptr;  // the object Park is switching off
    std::uint64_t nextOrder_ = 1;
    bool shutDown_ = false;
};

}  // namespace engine
