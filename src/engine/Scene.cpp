#include "engine/Scene.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/Component.h"
#include "engine/PrefabRegistry.h"

namespace engine {

namespace {
constexpr int kSpareRoutines = 64;
}  // namespace

Scene::Scene() : prefabs_(std::make_unique<PrefabRegistry>(*this)) {
    // Records for as many routines as a busy run has at once, so its first peaks do not
    // allocate either.
    records_.reserve(kSpareRoutines);
    routines_.reserve(kSpareRoutines);
    spareRoutines_.reserve(kSpareRoutines);
    timedRoutines_.reserve(kSpareRoutines);
    for (int i = 0; i < kSpareRoutines; ++i) {
        records_.push_back(std::make_unique<Running>());
        records_.back()->stack.reserve(4);
        spareRoutines_.push_back(records_.back().get());
    }
}

Scene::~Scene() { Shutdown(); }

GameObject* Scene::CreateGameObject(const std::string& name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(this, name));
    GameObject* go = objects_.back().get();
    if (parent) go->transform().SetParent(parent, false);
    return go;
}

void Scene::RegisterComponent(Component* c) {
    c->order_ = nextOrder_++;
    components_.push_back(c);
}

void Scene::Destroy(GameObject* go) {
    if (!go || go->destroyPending_) return;
    go->destroyPending_ = true;
    destroyQueue_.push_back(go);
}

void Scene::Destroy(Component* c) {
    if (!c || c->destroyPending_) return;
    c->destroyPending_ = true;
    componentDestroyQueue_.push_back(c);
}

void Scene::DestroyImmediate(GameObject* go) {
    if (!go) return;
    assert(!walking() && "DestroyImmediate during a walk");
    DestroyNow(go);
    PurgeTornDown();
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); }),
                   objects_.end());
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), nullptr), pendingStart_.end());
}

void Scene::Park(const std::vector<GameObject*>& gos) {
    std::vector<Transform*> parents;
    std::size_t taken = 0;
    for (GameObject* go : gos) {
        if (!go || !go->IsAlive() || go->destroyPending_ || go->parked_) continue;
        assert(go->transform_.children_.empty() && "Park takes objects without children");
        // Its components' walk entries are cleared in one pass below, not searched one by one.
        parking_ = go;
        go->SetActive(false);
        parking_ = nullptr;
        go->parked_ = true;
        ++taken;
        if (Transform* p = go->transform_.parent_) {
            parents.push_back(p);
            go->transform_.parent_ = nullptr;
        }
        go->Renew();
        for (const auto& c : go->components_) c->Renew();
    }
    if (taken == 0) return;
    // Each parent drops its parked children in one pass.
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (Transform* p : parents) {
        auto& kids = p->children_;
        kids.erase(std::remove_if(kids.begin(), kids.end(), [](const Transform* t) { return t->owner_->parked_; }),
                   kids.end());
    }
    // Their components leave the start queue and the walk lists. A walk in progress keeps its
    // indices, so entries are cleared in place; outside a walk the holes close at once, so lists
    // a frame does not walk (no fixed step at a zero delta) do not pile up holes.
    auto parked = [](const Component* c) { return c->owner_->parked_; };
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), parked), pendingStart_.end());
    for (PhaseList& list : phases_) {
        for (PhaseEntry& e : list.entries)
            if (e.c && e.c->owner_->parked_) {
                e.c = nullptr;
                ++list.holes;
            }
        if (walking() || !list.holes) continue;
        list.entries.erase(
            std::remove_if(list.entries.begin(), list.entries.end(), [](const PhaseEntry& e) { return !e.c; }),
            list.entries.end());
        list.holes = 0;
    }
    std::size_t keep = 0;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i]->parked_) {
            objects_[i]->parkSlot_ = parked_.size();
            parked_.push_back(std::move(objects_[i]));
        } else {
            if (keep != i) objects_[keep] = std::move(objects_[i]);
            ++keep;
        }
    }
    objects_.resize(keep);
}

void Scene::Unpark(GameObject* go, Transform* parent) {
    if (!go || !go->parked_) return;
    const std::size_t slot = go->parkSlot_;
    objects_.push_back(std::move(parked_[slot]));
    if (slot + 1 != parked_.size()) {
        parked_[slot] = std::move(parked_.back());
        parked_[slot]->parkSlot_ = slot;
    }
    parked_.pop_back();
    go->parked_ = false;
    Transform& t = go->transform_;
    t.localPosition = glm::vec3(0.f);
    t.localRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
    t.localScale = glm::vec3(1.f);
    if (parent) t.SetParent(parent, false);
}

GameObject* Scene::Find(const std::string& name) const {
    for (const auto& o : objects_)
        if (o->name == name && !o->destroyPending_) return o.get();
    return nullptr;
}

template <class F>
void Scene::Walk(F&& f) {
    ++walkDepth_;
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && !c->destroyed_ && c->isActiveAndEnabled()) f(c);
    }
    --walkDepth_;
}

unsigned char Scene::AbsentBit(int hook) {
    static constexpr unsigned char bits[kHooks] = {Component::kNoFixedUpdate, Component::kNoUpdate,
                                                   Component::kNoLateUpdate};
    return bits[hook];
}

std::size_t Scene::Locate(const PhaseList& list, std::uint64_t seq) {
    return static_cast<std::size_t>(std::lower_bound(list.entries.begin(), list.entries.end(), seq,
                                                     [](const PhaseEntry& e, std::uint64_t s) { return e.seq < s; }) -
                                    list.entries.begin());
}

template <class F>
void Scene::WalkPhase(int hook, F&& f) {
    PhaseList& list = phases_[hook];
    assert(!list.walking && "a hook's walk inside its own walk");
    // Holes are closed once they are a quarter of the list: a component that sleeps and wakes
    // again (a particle system between bursts) takes its hole back instead of an insert, and
    // a hole costs the walk less than closing it every frame would.
    if (list.holes * 4 > list.entries.size()) {
        list.entries.erase(
            std::remove_if(list.entries.begin(), list.entries.end(), [](const PhaseEntry& e) { return !e.c; }),
            list.entries.end());
        list.holes = 0;
    }
    const unsigned char absentBit = AbsentBit(hook);
    ++walkDepth_;
    list.walking = true;
    list.walkSeq = nextJoin_;
    list.end = list.entries.size();
    // Indices, not iterators: a component woken during the walk is inserted at its place.
    for (list.at = 0; list.at < list.end; ++list.at) {
        Component* c = list.entries[list.at].c;
        if (!c) continue;
        // An entry's hook is never known absent: it joins only lists of hooks it may have,
        // and leaves the one whose base version ran at once, below.
        assert(c->isActiveAndEnabled() && !c->asleep_ && !(c->absentHooks_ & absentBit));
        f(c);
        // Found without the hook (its base version ran): it leaves this list.
        if (c->absentHooks_ & absentBit) {
            PhaseEntry& e = list.entries[list.at];
            if (e.c == c) {
                e.c = nullptr;
                ++list.holes;
            }
        }
    }
    list.walking = false;
    --walkDepth_;
}

void Scene::JoinPhases(Component* c) {
    c->joinSeq_ = nextJoin_++;
    if (!c->asleep_) {
        for (int h = 0; h < kHooks; ++h)
            if (!(c->absentHooks_ & AbsentBit(h))) phases_[h].entries.push_back(PhaseEntry{c, c->joinSeq_});
    }
    if (!c->started_) pendingStart_.push_back(c);
}

void Scene::LeavePhases(Component* c) {
    // Most that come and go (icons, labels) have none of the hooks; a parked object's entries
    // are cleared by Park.
    if ((c->absentHooks_ & Component::kAllHooksAbsent) == Component::kAllHooksAbsent || c->owner_ == parking_) return;
    for (int h = 0; h < kHooks; ++h) {
        // Not in a list whose hook it lacks.
        if (c->absentHooks_ & AbsentBit(h)) continue;
        PhaseList& list = phases_[h];
        const std::size_t i = Locate(list, c->joinSeq_);
        if (i < list.entries.size() && list.entries[i].c == c) {
            list.entries[i].c = nullptr;
            ++list.holes;
        }
    }
}

void Scene::RejoinPhases(Component* c) {
    for (int h = 0; h < kHooks; ++h) {
        if (c->absentHooks_ & AbsentBit(h)) continue;
        PhaseList& list = phases_[h];
        const std::size_t i = Locate(list, c->joinSeq_);
        if (i < list.entries.size() && list.entries[i].seq == c->joinSeq_) {
            // Its hole is still there.
            if (!list.entries[i].c) --list.holes;
            list.entries[i].c = c;
            continue;
        }
        list.entries.insert(list.entries.begin() + static_cast<std::ptrdiff_t>(i), PhaseEntry{c, c->joinSeq_});
        if (!list.walking) continue;
        // Keep the walk on the entry it is calling; one enabled before the walk began is in it.
        if (i <= list.at) ++list.at;
        if (c->joinSeq_ < list.walkSeq) ++list.end;
    }
}

void Scene::RunPendingStarts() {
    // Components queue here when they become enabled and active (JoinPhases), so objects
    // that stay inactive cost nothing; one that is not ready any more re-queues on enable.
    // The batch is handed over into a list that keeps its room (Starts may queue more, into
    // the emptied queue). Creation orders are unique, so a plain sort gives the stable order
    // without the temporary buffer a stable sort allocates.
    std::vector<Component*>& batch = startBatch_;
    batch.clear();
    batch.swap(pendingStart_);
    std::sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    ++walkDepth_;
    for (Component* c : batch) {
        if (c->destroyed_ || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
    --walkDepth_;
    batch.clear();
}

void Scene::Step(float realDelta) {
    if (realDelta < 0) realDelta = 0;
    Time& t = time_;
    t.unscaledDeltaTime = realDelta;
    t.unscaledTime += realDelta;
    t.realtimeSinceStartup += realDelta;
    t.deltaTime = t.paused ? 0.f : std::min(realDelta, t.maximumDeltaTime) * t.timeScale;
    const float frameDelta = t.deltaTime;
    ++t.frameCount;

    for (auto& h : hooks_[static_cast<int>(Phase::Input)]) h();

    // Most frames have no Start, timer or destroy waiting: their passes are not entered.
    if (!pendingStart_.empty()) RunPendingStarts();
    // Fixed steps catch game time up; the step size does not follow the frame rate.
    t.time += frameDelta;
    if (t.fixedDeltaTime > 0) {
        t.inFixedTimeStep = true;
        t.deltaTime = t.fixedDeltaTime;
        while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9) {
            t.fixedTime += t.fixedDeltaTime;
            WalkPhase(kFixedUpdateHook, [](Component* c) { c->FixedUpdate(); });
        }
        t.inFixedTimeStep = false;
        t.deltaTime = frameDelta;
    }
    if (!pendingStart_.empty()) RunPendingStarts();
    WalkPhase(kUpdateHook, [](Component* c) { c->Update(); });
    ResumeRoutines();
    if (nextDue_ <= t.unscaledTime + 1e-9) RunTimers();
    for (auto& h : hooks_[static_cast<int>(Phase::AfterRoutines)]) h();
    WalkPhase(kLateUpdateHook, [](Component* c) { c->LateUpdate(); });
    for (auto& h : hooks_[static_cast<int>(Phase::Render)]) h();
    if (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) FlushDestroys();
}

std::size_t Scene::NewExtensionSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void Scene::AddHook(Phase phase, std::function<void()> fn) { hooks_[static_cast<int>(phase)].push_back(std::move(fn)); }

Scene::TimerId Scene::AddTimer(float seconds, std::function<void()> fn) {
    const TimerId id = nextTimer_++;
    timers_.push_back(Timer{id, time_.unscaledTime + seconds, std::move(fn), nullptr});
    nextDue_ = std::min(nextDue_, timers_.back().due);
    return id;
}

Scene::TimerId Scene::AddTimer(float seconds, const Object& owner, std::function<void()> fn) {
    const TimerId id = nextTimer_++;
    timers_.push_back(Timer{id, time_.unscaledTime + seconds, std::move(fn), owner.Life()});
    nextDue_ = std::min(nextDue_, timers_.back().due);
    return id;
}

void Scene::CancelTimer(TimerId id) {
    for (auto& tm : timers_)
        if (tm.id == id) tm.fn = nullptr;
}

void Scene::RunTimers() {
    const double now = time_.unscaledTime + 1e-9;
    // The due ones move to dueTimers_ and the rest close up in place, both keeping their
    // room, so a frame with timers waiting allocates nothing.
    dueTimers_.clear();
    std::size_t kept = 0;
    double next = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Timer& tm = timers_[i];
        if (!tm.fn) continue;
        if (tm.due <= now) {
            dueTimers_.push_back(std::move(tm));
            continue;
        }
        next = std::min(next, tm.due);
        if (kept != i)
            timers_[kept++] = std::move(tm);
        else
            ++kept;
    }
    timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(kept), timers_.end());
    nextDue_ = next;
    // Insertion sort: stable like the order they were added in, and without the buffer
    // std::stable_sort asks for (a frame has a handful due at most).
    for (std::size_t i = 1; i < dueTimers_.size(); ++i)
        for (std::size_t j = i; j > 0 && dueTimers_[j].due < dueTimers_[j - 1].due; --j)
            std::swap(dueTimers_[j], dueTimers_[j - 1]);
    // Calls may add timers (to timers_, for a later frame); cancelling one of these has no
    // effect any more, as before.
    for (std::size_t i = 0; i < dueTimers_.size(); ++i) {
        Timer& tm = dueTimers_[i];
        if (tm.fn && (!tm.owner || tm.owner->alive)) tm.fn();
    }
    dueTimers_.clear();
}

RoutineId Scene::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    const RoutineId id = nextRoutine_++;
    // A record of a finished routine is taken back with its stack's room, so a start in a
    // steady frame allocates nothing.
    if (spareRoutines_.empty()) {
        records_.push_back(std::make_unique<Running>());
        spareRoutines_.push_back(records_.back().get());
    }
    Running& r = *spareRoutines_.back();
    spareRoutines_.pop_back();
    routines_.push_back(&r);
    r.id = id;
    r.owner = owner;
    r.stack.clear();
    h.promise().clock = &time_;
    r.stack.push_back(h);
    r.top = h;
    r.readyFrame = time_.frameCount + 1;
    r.stopped = false;
    r.resuming = false;
    // Run to the first wait now, as a caller expects.
    Drive(r);
    return id;
}

void Scene::Drive(Running& r) {
    // The common case, a frame that suspends on a wait of its own, stays out of the loop
    // for children, ends and stops.
    r.resuming = true;
    Routine::Handle h = r.top;
    auto& p = h.promise();
    // Every suspension sets its wait (await_transform), so the old kind needs no reset.
    h.resume();
    // An awaited child, even an empty one, is DriveOn's.
    if (!r.stopped && !h.done() && p.kind != Routine::WaitKind::Child) {
        r.kind = p.kind;
        r.until = p.until;
        r.resuming = false;
        return;
    }
    DriveOn(r);
}

void Scene::DriveOn(Running& r) {
    for (;;) {
        if (r.stopped) break;
        Routine::Handle h = r.stack.back();
        auto& p = h.promise();
        if (!h.done()) {
            if (p.kind == Routine::WaitKind::Child && p.child) {
                Routine::Handle child = std::exchange(p.child, {});
                child.promise().clock = &time_;
                r.stack.push_back(child);
            } else {
                // Waiting.
                r.top = h;
                r.kind = p.kind;
                r.until = p.until;
                r.resuming = false;
                return;
            }
        } else {
            // Finished frame: hand control back to the frame that awaited it, this frame.
            h.destroy();
            r.stack.pop_back();
            if (r.stack.empty()) break;
        }
        Routine::Handle top = r.stack.back();
        top.promise().kind = Routine::WaitKind::None;
        top.resume();
    }
    r.resuming = false;
    Finish(r);
}

void Scene::Finish(Running& r) {
    r.stopped = true;
    r.readyFrame = std::numeric_limits<long long>::max();
    routineStopped_ = true;
    for (auto it = r.stack.rbegin(); it != r.stack.rend(); ++it) Routine::DestroyChain(*it);
    r.stack.clear();
}

void Scene::ResumeRoutines() {
    ++walkDepth_;
    // The clocks do not move while routines run.
    const long long frame = time_.frameCount;
    const double gameNow = time_.time + 1e-9;
    const double realNow = time_.unscaledTime + 1e-9;
    if (nextTimedDue_ <= gameNow) ReturnDueTimed(gameNow);
    // Routines started during the walk are born this frame and wait for the next.
    const std::size_t walked = routines_.size();
    for (std::size_t i = 0; i < walked; ++i) {
        Running& r = *routines_[i];
        // Routines started this frame have already run to their first wait.
        if (r.readyFrame > frame) continue;
        assert(!r.stopped && !r.stack.empty() && r.top == r.stack.back());
        // Most wait one frame; the other kinds are tested here (a child or none: due).
        if (r.kind != Routine::WaitKind::Frame) {
            if (r.kind == Routine::WaitKind::GameTime) {
                if (!(gameNow >= r.until)) {
                    routineTimed_ = true;
                    continue;
                }
            } else if (r.kind == Routine::WaitKind::RealTime) {
                if (!(realNow >= r.until)) continue;
            } else if (r.kind == Routine::WaitKind::Until) {
                if (!r.top.promise().ConditionMet()) continue;
            }
        }
        Drive(r);
    }
    --walkDepth_;
    if (!routineStopped_ && !routineTimed_) return;
    const bool takeTimed = routineTimed_;
    routineStopped_ = routineTimed_ = false;
    // Ended ones go back to the spares; ones waiting on game time that is not yet due leave
    // the walk (also one whose wait began this frame).
    auto leaves = [&](const Running* r) {
        return r->stopped || (takeTimed && r->kind == Routine::WaitKind::GameTime && !(gameNow >= r->until));
    };
    const std::size_t n = routines_.size();
    std::size_t kept = 0;
    while (kept < n && !leaves(routines_[kept])) ++kept;
    for (std::size_t i = kept; i < n; ++i) {
        Running* r = routines_[i];
        if (r->stopped) {
            spareRoutines_.push_back(r);
        } else if (leaves(r)) {
            timedRoutines_.push_back(r);
            nextTimedDue_ = std::min(nextTimedDue_, r->until);
        } else {
            routines_[kept++] = r;
        }
    }
    routines_.resize(kept);
}

void Scene::ReturnDueTimed(double gameNow) {
    double next = std::numeric_limits<double>::infinity();
    std::size_t kept = 0;
    for (Running* r : timedRoutines_) {
        if (gameNow >= r->until) {
            auto at = std::lower_bound(routines_.begin(), routines_.end(), r->id,
                                       [](const Running* a, RoutineId id) { return a->id < id; });
            routines_.insert(at, r);
        } else {
            next = std::min(next, r->until);
            timedRoutines_[kept++] = r;
        }
    }
    timedRoutines_.resize(kept);
    nextTimedDue_ = next;
}

void Scene::Stop(Running& r) {
    r.stopped = true;
    r.readyFrame = std::numeric_limits<long long>::max();
    routineStopped_ = true;
    // A routine cannot be freed while it runs; Drive frees it when it yields.
    if (!r.resuming) Finish(r);
}

// Indices, not iterators: freeing a routine's frames runs its locals' destructors, which
// may start or stop routines.
template <class Match>
void Scene::StopWhere(Match match) {
    ++stopDepth_;
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (Running& r = *routines_[i]; !r.stopped && match(r)) Stop(r);
    for (std::size_t i = 0; i < timedRoutines_.size(); ++i)
        if (Running& r = *timedRoutines_[i]; !r.stopped && match(r)) {
            Stop(r);
            timedStopped_ = true;
        }
    if (--stopDepth_ > 0 || !timedStopped_) return;
    timedStopped_ = false;
    // Out of the walk, so no end pass returns them: they go back to the spares here, once
    // no stop further out walks the list.
    std::size_t kept = 0;
    for (Running* r : timedRoutines_) {
        if (r->stopped)
            spareRoutines_.push_back(r);
        else
            timedRoutines_[kept++] = r;
    }
    timedRoutines_.resize(kept);
}

void Scene::StopRoutine(RoutineId id) {
    StopWhere([id](const Running& r) { return r.id == id; });
}

void Scene::StopRoutinesOf(const Component* owner) {
    StopWhere([owner](const Running& r) { return r.owner == owner; });
}

std::size_t Scene::runningRoutines() const {
    auto running = [](const Running* r) { return !r->stopped; };
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), running) +
                                    std::count_if(timedRoutines_.begin(), timedRoutines_.end(), running));
}

void Scene::ApplicationPause(bool paused) {
    Walk([paused](Component* c) { c->OnApplicationPause(paused); });
}

void Scene::ApplicationQuit() {
    Walk([](Component* c) { c->OnApplicationQuit(); });
}

void Scene::TearDownComponent(Component* c) {
    if (c->destroyed_) return;
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        LeavePhases(c);
        c->OnDisable();
    }
    StopRoutinesOf(c);
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
    c->MarkDead();
}

void Scene::PurgeTornDown() {
    // One pass for a whole batch of destroys; runs before the torn-down memory is freed.
    auto gone = [](const Component* c) { return !c || c->destroyed_; };
    components_.erase(std::remove_if(components_.begin(), components_.end(), gone), components_.end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), gone), pendingStart_.end());
    // The walks' lists were left at the teardown (OnDisable).
}

void Scene::DestroyNow(GameObject* go) {
    if (!go->IsAlive()) return;
    // Children go first so a parent's OnDestroy still finds a consistent tree above it.
    auto kids = go->transform().children();
    for (Transform* ch : kids) DestroyNow(ch->gameObject());
    for (const auto& c : go->components_) TearDownComponent(c.get());
    if (Transform* p = go->transform().parent()) p->DetachChild(&go->transform());
    go->transform_.parent_ = nullptr;
    go->MarkDead();
}

void Scene::FlushDestroys() {
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : comps) {
            if (c->destroyed_) continue;
            GameObject* owner = c->owner_;
            TearDownComponent(c);
            PurgeTornDown();
            owner->RemoveComponent(c);
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* go : objs) DestroyNow(go);
        if (!objs.empty()) {
            PurgeTornDown();
            objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                          [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); }),
                           objects_.end());
        }
    }
}

void Scene::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    for (auto& o : objects_)
        if (!o->transform().parent()) DestroyNow(o.get());
    for (auto& o : parked_) DestroyNow(o.get());
    // By index: freeing a frame runs its locals' destructors, which may start routines.
    for (std::size_t i = 0; i < routines_.size(); ++i) Finish(*routines_[i]);
    for (std::size_t i = 0; i < timedRoutines_.size(); ++i) Finish(*timedRoutines_[i]);
    routines_.clear();
    timedRoutines_.clear();
    spareRoutines_.clear();
    records_.clear();
    timers_.clear();
    dueTimers_.clear();
    extensions_.clear();
    objects_.clear();
    parked_.clear();
    components_.clear();
    for (PhaseList& list : phases_) list = PhaseList{};
    pendingStart_.clear();
}

}  // namespace engine
