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
    EXPECT_EQ(a->previousState(), "");
    a->SetBool("Run", true);
    scene.Step(0.1f);
    EXPECT_EQ(a->currentState(), "Run");
    EXPECT_EQ(a->previousState(), "Idle");
    scene.Step(0.2f);
    a->SetTrigger("Jump");
    scene.Step(0.1f);
    EXPECT_EQ(a->currentState(), "Jump");
    EXPECT_FALSE(a->IsTriggerSet("Jump"));  // consumed
    // Where the run stood when the jump took over: 0.3 s of its 0.6 s clip.
    EXPECT_EQ(a->previousState(), "Run");
    EXPECT_FLOAT_EQ(a->previousStateTime(), 0.3f);
    EXPECT_FLOAT_EQ(a->previousNormalizedTime(), 0.5f);
    // Clip of 0.5 s at multiplier 2 ends after 0.25 s.
    scene.Step(0.1f);
    EXPECT_EQ(a->currentState(), "Jump");
    scene.Step(0.1f);
    scene.Step(0.1f);
    EXPECT_EQ(a->currentState(), "Run");
    EXPECT_EQ(a->previousState(), "Jump");
    a->Play("Idle");
    EXPECT_EQ(a->previousState(), "Run");
    a->Rebind();
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_EQ(a->previousState(), "");
    EXPECT_FLOAT_EQ(a->GetFloat("JumpMultiplier"), 2.f);
}

// A wall: resting in its still state sleeps with its clock standing; a burst wakes it into a
// clip that ends with no way on, whose clock keeps running; the next wall init puts it back
// to rest.
TEST(Animator, RestsInAStillStateAndKeepsTheClockOfAnEndedClip) {
    using C = engine::AnimatorController;
    auto c = std::make_shared<C>();
    c->states = {{"Standing", 1.f, true, "", true}, {"Destroyed", 0.6f, false, ""}};
    c->transitions = {{"Any", "Standing", {{C::Condition::Kind::Trigger, "Init"}}, false},
                      {"Any", "Destroyed", {{C::Condition::Kind::Trigger, "Burst"}}, false}};
    c->defaultState = "Standing";
    engine::Scene scene;
    auto* a = scene.CreateGameObject("wall")->AddComponent<engine::Animator>();
    a->controller = c;
    a->Rebind();
    scene.Step(0.25f);
    EXPECT_TRUE(a->asleep());
    const float rested = a->stateTime();
    scene.Step(0.25f);
    EXPECT_EQ(a->stateTime(), rested);

    a->SetTrigger("Burst");
    EXPECT_FALSE(a->asleep());
    float expected = 0.f;
    for (int f = 0; f < 10; ++f) {  // 2.5 s, past the 0.6 s clip
        scene.Step(0.25f);
        expected += 0.25f;
        ASSERT_EQ(a->currentState(), "Destroyed") << "frame " << f;
        ASSERT_FALSE(a->asleep()) << "frame " << f;
        ASSERT_EQ(a->stateTime(), expected) << "frame " << f;
    }
    a->SetTrigger("Init");
    scene.Step(0.25f);
    EXPECT_EQ(a->currentState(), "Standing");
    EXPECT_TRUE(a->asleep());
}

// Names and ids reach the same parameter; a name the controller does not use still holds
// its value; a getter registers nothing; Rebind clears all but the controller's defaults.
TEST(Animator, ParametersByIdAndByNameAreOneAndRebindResetsThem) {
    engine::Scene scene;
    auto* go = scene.CreateGameObject("hero");
    go->SetActive(false);
    auto* a = go->AddComponent<engine::Animator>();
    a->controller = Controller();
    go->SetActive(true);

    const int jump = engine::Animator::ParameterId("Jump");
    EXPECT_EQ(engine::Animator::ParameterId("Jump"), jump);
    EXPECT_NE(engine::Animator::ParameterId("Run"), jump);
    a->SetTrigger(jump);
    EXPECT_TRUE(a->IsTriggerSet("Jump"));
    a->ResetTrigger("Jump");
    EXPECT_FALSE(a->IsTriggerSet(jump));

    // The same name is a separate trigger, bool, float and integer, as before.
    a->SetBool("Jump", true);
    a->SetFloat("Jump", 0.5f);
    a->SetInteger("Jump", 7);
    EXPECT_FALSE(a->IsTriggerSet("Jump"));
    EXPECT_TRUE(a->GetBool(jump));
    EXPECT_FLOAT_EQ(a->GetFloat(jump), 0.5f);
    EXPECT_EQ(a->GetInteger(jump), 7);

    a->SetFloat("NotInTheController", 3.f);
    EXPECT_FLOAT_EQ(a->GetFloat("NotInTheController"), 3.f);
    EXPECT_FLOAT_EQ(a->GetFloat("NeverSetAnywhere"), 0.f);
    EXPECT_FALSE(a->GetBool("NeverSetAnywhere"));
    EXPECT_EQ(a->GetInteger(-1), 0);

    // Stepping with nothing changed keeps the state and only moves its time.
    scene.Step(0.1f);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_NEAR(a->stateTime(), 0.1f, 1e-6f);

    a->Rebind();
    EXPECT_FALSE(a->GetBool(jump));
    EXPECT_FLOAT_EQ(a->GetFloat("NotInTheController"), 0.f);
    EXPECT_FLOAT_EQ(a->GetFloat("JumpMultiplier"), 2.f);
    EXPECT_EQ(a->currentState(), "Idle");
}

// The clock of a state runs at the animator's speed times the state's own multiplier, both
// read as they are in each frame (neither is a change that re-tests transitions); a state
// without a multiplier runs at the speed alone, also after a controller is replaced.
TEST(Animator, TheClockFollowsSpeedAndTheStatesMultiplier) {
    engine::Scene scene;
    auto* go = scene.CreateGameObject("hero");
    go->SetActive(false);
    auto* a = go->AddComponent<engine::Animator>();
    auto c = Controller();
    c->states[2].clipLength = 100.f;  // a Jump that does not end here
    a->controller = c;
    go->SetActive(true);
    a->Play("Jump");
    scene.Step(0.125f);
    EXPECT_FLOAT_EQ(a->stateTime(), 0.25f);  // the default multiplier 2
    a->SetFloat("JumpMultiplier", 4.f);
    scene.Step(0.125f);
    EXPECT_FLOAT_EQ(a->stateTime(), 0.75f);
    a->speed = 0.5f;
    scene.Step(0.125f);
    EXPECT_FLOAT_EQ(a->stateTime(), 1.f);
    a->Play("Run");
    scene.Step(0.125f);
    EXPECT_FLOAT_EQ(a->stateTime(), 0.0625f);
    // A controller whose Run has a multiplier, swapped in while running.
    auto faster = Controller();
    faster->states[1].speedParameter = "JumpMultiplier";
    a->controller = faster;
    scene.Step(0.125f);
    EXPECT_FLOAT_EQ(a->stateTime(), 0.3125f);
}

// A state played by a name the controller does not have stays named and takes transitions
// that leave it by that name.
TEST(Animator, AStateUnknownToTheControllerIsMatchedByName) {
    engine::Scene scene;
    auto* go = scene.CreateGameObject("hero");
    go->SetActive(false);
    auto* a = go->AddComponent<engine::Animator>();
    auto c = Controller();
    using C = engine::AnimatorController;
    c->transitions.push_back({"Stunned", "Run", {{C::Condition::Kind::BoolTrue, "Run"}}, false});
    a->controller = c;
    go->SetActive(true);
    a->Play("Stunned");
    scene.Step(0.1f);
    EXPECT_EQ(a->currentState(), "Stunned");
    EXPECT_FLOAT_EQ(a->CurrentClipLength(), 0.f);
    a->SetBool("Run", true);
    scene.Step(0.1f);
    EXPECT_EQ(a->currentState(), "Run");
}

}  // namespace
