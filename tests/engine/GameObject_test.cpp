/*
 * Checks the life of scene objects and their components: when callbacks run, how activation and
 * enabling hold them back, when a destroy takes effect, and how components and templates are
 * found. Probes append their id and the callback's name to a log at file scope, and the tests
 * compare that log to check order and count. Awake, OnEnable and OnDisable can run directly inside
 * the call that causes them, while Start, Update and the end of a destroyed object need a
 * scene.Step.
 */
#include "engine/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/PrefabRegistry.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {

// Outlives the single test, so the fixture clears it in SetUp; the scene is new for each test
// anyway.
std::vector<std::string> gLog;

// Logs its id with the callback's name, such as a.Awake. The expected lists spell out these
// strings, so a changed format or a further logged callback breaks them.
struct Probe : engine::Component {
    std::string id;
    explicit Probe(std::string n) : id(std::move(n)) {}
    void Awake() override { gLog.push_back(id + ".Awake"); }
    void OnEnable() override { gLog.push_back(id + ".OnEnable"); }
    void Start() override { gLog.push_back(id + ".Start"); }
    void Update() override { gLog.push_back(id + ".Update"); }
    void OnDisable() override { gLog.push_back(id + ".OnDisable"); }
    void OnDestroy() override { gLog.push_back(id + ".OnDestroy"); }
};

// Creates another object from its Awake, as a component building its children would.
struct Spawner : engine::Component {
    // Logs before it creates the child. Adding the Probe runs the child's Awake and OnEnable
    // inside this call, so spawner.Awake has to come first in the log.
    void Awake() override {
        gLog.push_back("spawner.Awake");
        auto* child = scene().CreateGameObject("spawned");
        child->AddComponent<Probe>("spawned");
    }
    void Start() override { gLog.push_back("spawner.Start"); }
};

class GameObjectTest : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }
    engine::Scene scene;
};

TEST_F(GameObjectTest, AwakeAndOnEnableRunAtOnceStartWaitsForTheFrame) {
    auto* a = scene.CreateGameObject("a");
    a->AddComponent<Probe>("a");
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    auto* b = scene.CreateGameObject("b");
    b->AddComponent<Spawner>();
    scene.Step(0.016f);
    // Every Awake of the frame (including objects created during Awake) precedes any Start.
    std::vector<std::string> expect{"a.Awake", "a.OnEnable",    "spawner.Awake", "spawned.Awake", "spawned.OnEnable",
                                    "a.Start", "spawner.Start", "spawned.Start", "a.Update",      "spawned.Update"};
    // The spawner overrides only Awake and Start, hence no OnEnable or Update entry for it. The
    // Starts follow the order a, spawner, spawned.
    EXPECT_EQ(gLog, expect);
}

TEST_F(GameObjectTest, InactiveObjectDefersAwakeUntilActivated) {
    auto* parent = scene.CreateGameObject("parent");
    // Switched off before the child exists, so the Probe is added under an inactive parent and its
    // Awake has to wait, even through a Step.
    parent->SetActive(false);
    auto* child = scene.CreateGameObject("child", &parent->transform());
    auto* p = child->AddComponent<Probe>("c");
    EXPECT_TRUE(gLog.empty());
    EXPECT_FALSE(p->isActiveAndEnabled());
    scene.Step(0.016f);
    EXPECT_TRUE(gLog.empty());
    parent->SetActive(true);
    EXPECT_EQ(gLog, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    // Going off and on again adds one OnDisable and one OnEnable, but no second Awake. No Step
    // follows the activation, so Start and Update are not logged either.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(gLog.back(), "c.OnEnable");
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "c.Awake"), 1);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "c.OnDisable"), 1);
}

TEST_F(GameObjectTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto* go = scene.CreateGameObject("x");
    // Has no components and is not destroyed by name; it must go because its parent goes.
    auto* child = scene.CreateGameObject("y", &go->transform());
    // A Ref turns false once its target is gone, so it can still be tested after the frame, when a
    // raw pointer would dangle.
    engine::Ref<Probe> p = go->AddComponent<Probe>("x");
    engine::Ref<engine::GameObject> childRef = child;
    struct Killer : engine::Component {
        engine::GameObject* target;
        explicit Killer(engine::GameObject* t) : target(t) {}
        // Asks for the destroy in the middle of the frame. The target still gets its Start and
        // Update, and its OnDisable and OnDestroy come after them in the same Step.
        void Update() override { scene().Destroy(target); }
    };
    scene.CreateGameObject("k")->AddComponent<Killer>(go);
    // Drops x.Awake and x.OnEnable, logged when the Probe was added, so the comparison below sees
    // only the frame's entries.
    gLog.clear();
    scene.Step(0.016f);
    EXPECT_FALSE(p);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(gLog, (std::vector<std::string>{"x.Start", "x.Update", "x.OnDisable", "x.OnDestroy"}));
    EXPECT_EQ(scene.Find("x"), nullptr);
}

TEST_F(GameObjectTest, DestroyingAComponentLeavesTheObject) {
    auto* go = scene.CreateGameObject("x");
    engine::Ref<Probe> p = go->AddComponent<Probe>("x");
    scene.Destroy(p.Get());
    EXPECT_TRUE(p);  // still there until the frame ends
    scene.Step(0.016f);
    EXPECT_FALSE(p);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_NE(scene.Find("x"), nullptr);
}

// The kept components are what GetComponent finds, through additions and destroys, also where
// one kind has two (the second takes the first's place).
TEST_F(GameObjectTest, KeptComponentsAreWhatGetComponentFinds) {
    auto* go = scene.CreateGameObject("kinds");
    // Compares each kept pointer with a fresh search. It shows only that the two agree, null on
    // both sides included, so the tests below also name the expected graphic and selectable.
    const auto same = [go](const char* when) {
        EXPECT_EQ(go->rectTransform(), go->GetComponent<engine::RectTransform>()) << when;
        EXPECT_EQ(go->canvas(), go->GetComponent<engine::Canvas>()) << when;
        EXPECT_EQ(go->meshRenderer(), go->GetComponent<engine::MeshRenderer>()) << when;
        EXPECT_EQ(go->animator(), go->GetComponent<engine::Animator>()) << when;
        EXPECT_EQ(go->particleSystem(), go->GetComponent<engine::ParticleSystem>()) << when;
        EXPECT_EQ(go->camera(), go->GetComponent<engine::Camera>()) << when;
        EXPECT_EQ(go->graphic(), go->GetComponent<engine::Graphic>()) << when;
        EXPECT_EQ(go->selectable(), go->GetComponent<engine::Selectable>()) << when;
        EXPECT_EQ(go->scrollRect(), go->GetComponent<engine::ScrollRect>()) << when;
    };
    same("none yet");
    auto* probe = go->AddComponent<Probe>("p");
    go->AddComponent<engine::RectTransform>();
    // Image and Text are both Graphics and compete for the one kept graphic; the image holds it
    // because it was added first.
    auto* image = go->AddComponent<engine::Image>();
    auto* text = go->AddComponent<engine::Text>();
    auto* button = go->AddComponent<engine::Button>();
    go->AddComponent<engine::MeshRenderer>();
    go->AddComponent<engine::Camera>();
    go->AddComponent<engine::ParticleSystem>();
    go->AddComponent<engine::ScrollRect>();
    same("all added");
    EXPECT_EQ(go->graphic(), image);
    EXPECT_EQ(go->selectable(), button);
    // The steps build on each other and must run in this order. Losing the probe leaves the image
    // in place, losing the image moves the kept graphic on to the text, and losing the text leaves
    // null.
    const struct {
        engine::Component* destroyed;
        engine::Graphic* graphicAfter;
        const char* when;
    } steps[] = {
        {probe, image, "another kind destroyed"},
        {image, text, "the first graphic destroyed"},
        {text, nullptr, "the last graphic destroyed"},
    };
    for (const auto& step : steps) {
        scene.Destroy(step.destroyed);
        // The destroy is carried out at the end of a frame, so without this Step the old component
        // would still be found.
        scene.Step(0.016f);
        same(step.when);
        EXPECT_EQ(go->graphic(), step.graphicAfter) << step.when;
    }
    // The mesh renderer was never destroyed and must have survived the three removals around it.
    EXPECT_NE(go->meshRenderer(), nullptr);
}

TEST_F(GameObjectTest, ComponentEnableTogglesOnEnableAndOnDisable) {
    auto* go = scene.CreateGameObject("x");
    auto* p = go->AddComponent<Probe>("x");
    p->SetEnabled(false);
    // Already disabled, so this call must not log a second OnDisable.
    p->SetEnabled(false);
    p->SetEnabled(true);
    EXPECT_EQ(gLog, (std::vector<std::string>{"x.Awake", "x.OnEnable", "x.OnDisable", "x.OnEnable"}));
}

TEST_F(GameObjectTest, GetComponentInChildrenSkipsInactiveUnlessAsked) {
    auto* root = scene.CreateGameObject("root");
    auto* off = scene.CreateGameObject("off", &root->transform());
    off->SetActive(false);
    // The only Probe below root, so a null result means that the inactive object was passed over.
    off->AddComponent<Probe>("off");
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 1u);
}

TEST_F(GameObjectTest, TemplatesInstantiateByName) {
    // A template is a function that builds its objects under the given parent and returns the
    // topmost one, which Instantiate hands to its caller.
    scene.prefabs().Register("crate", [](engine::Scene& s, engine::Transform* parent) {
        auto* go = s.CreateGameObject("Crate", parent);
        s.CreateGameObject("Lid", &go->transform());
        return go;
    });
    auto* holder = scene.CreateGameObject("holder");
    auto* a = scene.prefabs().Instantiate("crate", &holder->transform());
    // ASSERT and not EXPECT, because the next checks dereference a.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform().parent(), &holder->transform());
    EXPECT_NE(a->transform().Find("Lid"), nullptr);
    // An unknown name gives null and does not throw, so callers have to check the result.
    EXPECT_EQ(scene.prefabs().Instantiate("missing"), nullptr);
}

}  // namespace
