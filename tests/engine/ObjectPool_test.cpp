// Objects taken out of the scene for reuse (Scene::Park) and templates that hand them out
// again (PrefabRegistry::Acquire / Release): a reused object must look like a new one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/PrefabRegistry.h"
#include "engine/Scene.h"

namespace {

// Counts its own callbacks so a test can tell a parked object, disabled but not destroyed, from a
// destroyed one. The dirty flag stands for state left over from play, which only a template's
// reset clears.
struct Probe : engine::Component {
    int enables = 0, disables = 0, destroys = 0, updates = 0, ticks = 0;
    bool dirty = false;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void OnDestroy() override { ++destroys; }
    void Update() override { ++updates; }
    // Never ends by itself, so a count that stands still over a step means the routine was stopped
    // from outside.
    engine::Routine Tick() {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    }
};

// Keeps the scene's list order, so comparing the result checks an object's place as well as its
// presence.
std::vector<std::string> Names(const engine::Scene& scene) {
    std::vector<std::string> out;
    for (const auto& o : scene.objects()) out.push_back(o->name);
    return out;
}

std::vector<std::string> Children(const engine::GameObject* go) {
    std::vector<std::string> out;
    for (const engine::Transform* t : go->transform().children()) out.push_back(t->gameObject()->name);
    return out;
}

TEST(ScenePark, AParkedObjectIsGoneUntilItComesBackLastAtItsParentsOrigin) {
    engine::Scene scene;
    auto* holder = scene.CreateGameObject("holder");
    auto* a = scene.CreateGameObject("a", &holder->transform());
    scene.CreateGameObject("b", &holder->transform());
    auto* c = scene.CreateGameObject("c", &holder->transform());
    auto* life = a->AddComponent<Probe>();
    // The routine runs to its first wait at once, making ticks 1; the step below makes it 2.
    life->StartCoroutine(life->Tick());
    a->transform().localPosition = glm::vec3(5.f);
    a->transform().localScale = glm::vec3(2.f);
    engine::Ref<engine::GameObject> oldObject(a);
    engine::Ref<Probe> oldComponent(life);
    scene.Step(0.1f);
    const int ticks = life->ticks;

    // The raw pointers a and life stay usable after this, because parking keeps the objects alive;
    // only the Ref handles go empty.
    scene.Park({a, c});
    EXPECT_EQ(Names(scene), (std::vector<std::string>{"holder", "b"}));
    EXPECT_EQ(Children(holder), (std::vector<std::string>{"b"}));
    EXPECT_EQ(scene.Find("a"), nullptr);
    EXPECT_EQ(scene.parkedCount(), 2u);
    EXPECT_FALSE(oldObject) << "handles read empty, as after a destroy";
    EXPECT_FALSE(oldComponent);
    EXPECT_EQ(life->disables, 1);
    scene.Step(0.1f);
    EXPECT_EQ(life->ticks, ticks) << "its routines stopped";
    EXPECT_EQ(life->destroys, 0);

    // Created while a is parked, so that coming back last (b, d, a) differs from slipping back in
    // right after b.
    auto* later = scene.CreateGameObject("d", &holder->transform());
    scene.Unpark(a, &holder->transform());
    EXPECT_EQ(Names(scene), (std::vector<std::string>{"holder", "b", "d", "a"}));
    EXPECT_EQ(Children(holder), (std::vector<std::string>{"b", "d", "a"}));
    EXPECT_EQ(a->transform().localPosition, glm::vec3(0.f));
    EXPECT_EQ(a->transform().localScale, glm::vec3(1.f));
    // Unpark leaves the object off. The caller switches it on, which is what brings enables from 1
    // to 2 below.
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(scene.parkedCount(), 1u);
    // Old and new handles name the same address, yet only the new one reads full, so a handle must
    // tell one life of an object from the next.
    engine::Ref<Probe> fresh(life);
    EXPECT_TRUE(fresh);
    EXPECT_FALSE(oldComponent) << "an old handle stays empty after the reuse";

    a->SetActive(true);
    // A second entry in the update list, left from before the parking, would show here as a rise
    // of 2.
    const int updates = life->updates;
    scene.Step(0.1f);
    EXPECT_EQ(life->enables, 2);
    EXPECT_EQ(life->updates, updates + 1) << "once a frame, however often it was parked";
    EXPECT_EQ(later->transform().parent(), &holder->transform());
}

TEST(ScenePark, ParkingInsideAWalkLeavesTheWalkWhole) {
    // A component parks the objects after it in the same Update walk: they miss that walk's
    // Update and no one is visited twice.
    struct Parker : engine::Component {
        // Emptied after one use, so later Updates do not park objects that have been brought back.
        std::vector<engine::GameObject*> targets;
        void Update() override {
            if (!targets.empty()) scene().Park(targets);
            targets.clear();
        }
    };
    engine::Scene scene;
    auto* parker = scene.CreateGameObject("p")->AddComponent<Parker>();
    std::vector<Probe*> lives;
    for (int i = 0; i < 4; ++i) lives.push_back(scene.CreateGameObject("o" + std::to_string(i))->AddComponent<Probe>());
    scene.Step(0.1f);
    // The parker was created first, so it runs before its targets: o1 and o2 stay at 1 update
    // while o0 and o3 reach 2. o3 matters most, since removing entries ahead of it must not make
    // the walk skip it.
    parker->targets = {lives[1]->gameObject(), lives[2]->gameObject()};
    scene.Step(0.1f);
    EXPECT_EQ(lives[0]->updates, 2);
    EXPECT_EQ(lives[1]->updates, 1);
    EXPECT_EQ(lives[2]->updates, 1);
    EXPECT_EQ(lives[3]->updates, 2);
    // A null parent puts the object back at the root. Two more steps take o1 from 1 to 3 and o3
    // from 2 to 4, one update a step for both.
    scene.Unpark(lives[1]->gameObject(), nullptr);
    lives[1]->gameObject()->SetActive(true);
    scene.Step(0.1f);
    scene.Step(0.1f);
    EXPECT_EQ(lives[1]->updates, 3);
    EXPECT_EQ(lives[3]->updates, 4);
}

TEST(ScenePark, TheScenesEndDestroysParkedObjects) {
    struct Counted : engine::Component {
        int* destroys = nullptr;
        void OnDestroy() override { ++*destroys; }
    };
    // Lives outside the inner block because the component that counts into it is gone by the time
    // it is read.
    int destroys = 0;
    {
        engine::Scene scene;
        auto* go = scene.CreateGameObject("a");
        go->AddComponent<Counted>()->destroys = &destroys;
        scene.Park({go});
        EXPECT_EQ(destroys, 0);
    }
    EXPECT_EQ(destroys, 1);
}

// Scene is declared before holder because holder's initializer uses it. Crate is registered with a
// reset and Plain without one, and that difference decides whether Release keeps an instance or
// destroys it.
struct Pooled : ::testing::Test {
    engine::Scene scene;
    int built = 0, resets = 0;
    engine::GameObject* holder = scene.CreateGameObject("holder");
    Pooled() {
        scene.prefabs().Register(
            "Crate",
            [this](engine::Scene& s, engine::Transform* parent) {
                // Counts real builds only, so a reused instance raises resets and leaves this
                // alone.
                ++built;
                auto* go = s.CreateGameObject("Crate", parent);
                go->AddComponent<Probe>();
                return go;
            },
            [this](engine::GameObject& go) {
                ++resets;
                // Restores component state only. The active flag and the place in the scene come
                // back without its help.
                go.GetComponent<Probe>()->dirty = false;
            });
        scene.prefabs().Register(
            "Plain", [](engine::Scene& s, engine::Transform* parent) { return s.CreateGameObject("Plain", parent); });
    }
};

TEST_F(Pooled, ReleasedInstancesComeBackThroughTheReset) {
    auto& prefabs = scene.prefabs();
    auto* a = prefabs.Acquire("Crate", &holder->transform());
    auto* b = prefabs.Acquire("Crate", &holder->transform());
    a->GetComponent<Probe>()->dirty = true;
    a->SetActive(false);  // a crate hidden in play comes back shown
    prefabs.Release({a, b});
    EXPECT_EQ(prefabs.pooled("Crate"), 2u);
    EXPECT_TRUE(Children(holder).empty());

    // Stands between release and reuse in the list, so a crate returning to its old place would
    // appear ahead of it.
    auto* other = scene.CreateGameObject("other");
    // Two instances are pooled and three are asked for: the first two go through the reset, and
    // the third is built, giving built 3 and resets 2.
    auto* c = prefabs.Acquire("Crate", &holder->transform());
    auto* d = prefabs.Acquire("Crate", &holder->transform());
    auto* e = prefabs.Acquire("Crate", &holder->transform());
    EXPECT_EQ(built, 3);
    EXPECT_EQ(resets, 2);
    // The last released is handed out first: a then b went in, b then a come out.
    EXPECT_EQ((std::vector<engine::GameObject*>{c, d}), (std::vector<engine::GameObject*>{b, a}));
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(a->GetComponent<Probe>()->dirty);
    EXPECT_EQ(Names(scene), (std::vector<std::string>{"holder", "other", "Crate", "Crate", "Crate"}));
    EXPECT_EQ(scene.objects()[2].get(), c);
    EXPECT_EQ(other->transform().parent(), nullptr);
    EXPECT_EQ(e->transform().parent(), &holder->transform());
}

TEST_F(Pooled, WhatCannotBeReusedIsDestroyed) {
    auto& prefabs = scene.prefabs();
    auto* plain = prefabs.Acquire("Plain", &holder->transform());
    auto* crate = prefabs.Acquire("Crate", &holder->transform());
    scene.CreateGameObject("Lid", &crate->transform());  // children are not pooled
    engine::Ref<engine::GameObject> p(plain), c(crate);
    prefabs.Release({plain, crate});
    EXPECT_EQ(prefabs.pooled("Crate"), 0u);
    // The pool count is right at once, but the handles are read only after a step, which gives the
    // destruction a frame to happen in.
    scene.Step(0.f);
    EXPECT_FALSE(p);
    EXPECT_FALSE(c);
    EXPECT_EQ(prefabs.Acquire("Missing"), nullptr);

    // A template registered again drops the instances of the old one.
    prefabs.Release({prefabs.Acquire("Crate")});
    // An assertion that ends the test, since with an empty pool the zero after the new
    // registration would prove nothing.
    ASSERT_EQ(prefabs.pooled("Crate"), 1u);
    prefabs.Register(
        "Crate", [](engine::Scene& s, engine::Transform* parent) { return s.CreateGameObject("Crate", parent); },
        [](engine::GameObject&) {});
    EXPECT_EQ(prefabs.pooled("Crate"), 0u);
    // The new template adds no Probe, so a null here shows the instance came from it and not from
    // the old pool.
    EXPECT_EQ(prefabs.Acquire("Crate")->GetComponent<Probe>(), nullptr);
}

// Spares are made ahead and parked: out of the scene until Instantiate hands one out as a new
// one comes (last in the list, under the parent, on, through the reset); past them it builds,
// a Release makes them again, and a replaced template's or one with children are never kept.
TEST_F(Pooled, SparesMadeAheadComeOutOfInstantiateAsNewOnes) {
    auto& prefabs = scene.prefabs();
    prefabs.KeepSpares("Crate", 2, &holder->transform());
    EXPECT_EQ(built, 2);
    EXPECT_EQ(prefabs.spares("Crate"), 2u);
    EXPECT_EQ(Names(scene), (std::vector<std::string>{"holder"}));
    EXPECT_TRUE(Children(holder).empty());

    scene.CreateGameObject("other");
    auto* a = prefabs.Instantiate("Crate", &holder->transform());
    EXPECT_EQ(built, 2);
    // Even a spare that was never in play passes through the reset when handed out.
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(Names(scene), (std::vector<std::string>{"holder", "other", "Crate"}));
    EXPECT_EQ(Children(holder), (std::vector<std::string>{"Crate"}));
    EXPECT_TRUE(a->activeInHierarchy());
    scene.Step(0.f);
    // Exactly 1: no updates while parked, and a single one for the first step in the scene.
    EXPECT_EQ(a->GetComponent<Probe>()->updates, 1);
    // This takes the second spare and the next call finds none, so built rises from 2 to 3.
    prefabs.Instantiate("Crate", &holder->transform());
    prefabs.Instantiate("Crate", &holder->transform());
    EXPECT_EQ(built, 3);
    EXPECT_EQ(prefabs.spares("Crate"), 0u);

    // Returns nothing, but still tops the spares up to the 2 asked for earlier.
    prefabs.Release({});
    EXPECT_EQ(prefabs.spares("Crate"), 2u);
    // Holder, other and three crates; the two parked spares are not counted.
    EXPECT_EQ(scene.objectCount(), 5u);
    prefabs.Register("Crate",
                     [](engine::Scene& s, engine::Transform* parent) { return s.CreateGameObject("New", parent); });
    EXPECT_EQ(prefabs.spares("Crate"), 0u);
    EXPECT_EQ(prefabs.Instantiate("Crate")->name, "New");

    prefabs.Register("Nest", [](engine::Scene& s, engine::Transform* parent) {
        auto* go = s.CreateGameObject("Nest", parent);
        s.CreateGameObject("Egg", &go->transform());
        return go;
    });
    // Each Nest comes with an Egg child, so none can be kept. The walk over the names after a step
    // checks that the rejected ones do not stay behind in the scene.
    prefabs.KeepSpares("Nest", 2);
    EXPECT_EQ(prefabs.spares("Nest"), 0u);
    scene.Step(0.f);
    for (const std::string& n : Names(scene)) EXPECT_NE(n, "Nest");
}

}  // namespace
