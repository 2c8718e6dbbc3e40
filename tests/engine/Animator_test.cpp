#include "engine/Animator.h"

#include <gtest/gtest.h>

#include "engine/Scene.h"

namespace {

std::shared_ptr<engine::AnimatorController> Controller() {
    using C = engine::AnimatorController;
    auto c = std::make_shared<C>();
    c->states = {{"Idle", 1.f, true, ""}, {"Run", 0.6f, true, ""}, {"Jump", 0.5f, false, "JumpMultiplier"}};
    c->transitions = {
        {"Idle", "Run", {{C::Condition::Kind::BoolTrue, "Run"}}, false},
        {"Any", "Jump", {{C::Condition::Kind::Trigger, "Jump"}}, false},
        {"Jump", "Run", {}, true},
    };
    c->defaultState = "Idle";
    c->defaultFloats = {{"JumpMultiplier", 2.f}};
    return c;
}

TEST(Animator, TransitionsOnBoolsTriggersAndClipEnds) {
    engine::Scene scene;
    auto* go = scene.CreateGameObject("hero");
    go->SetActive(false);
    auto* a = go->AddComponent<engine::Animator>();
    a->controller = Controller();
    go->SetActive(true);
    EXPECT_EQ(a->currentState(), "Idle");
    a->SetBool("Run", true);
    scene.Step(0.1f);
    EXPECT_EQ(a->currentState(), "Run");
    a->SetTrigger("Jump");
    scene.Step(0.1f);
    EXPECT_EQ(a->currentState(), "Jump");
    EXPECT_FALSE(a->IsTriggerSet("Jump"));  // consumed
    // Clip of 0.5 s at multiplier 2 ends after 0.25 s.
    scene.Step(0.1f);
    EXPECT_EQ(a->currentState(), "Jump");
    scene.Step(0.1f);
    scene.Step(0.1f);
    EXPECT_EQ(a->currentState(), "Run");
    a->Rebind();
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_FLOAT_EQ(a->GetFloat("JumpMultiplier"), 2.f);
}

}  // namespace
