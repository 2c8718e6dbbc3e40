/*
 * Checks how game::PlayerBehaviour starts a level, resets the player's fury and dresses a loaded
 * hero model. The fixture puts one hero with one two-material skin into the skin storage and
 * registers a prefab factory that builds that hero in code. It then adds the behaviour to the hero
 * object made by RunFixture while that object is inactive. The tests act through direct calls or
 * by raising game::Observer events. They read the outcome from the player profile, the model's
 * transform, the mesh materials and the scene clock.
 */
#include "game/player/PlayerBehaviour.h"

#include "PlayerFixture.h"
#include "engine/PrefabRegistry.h"
#include "game/player/HeroPrefabData.h"
#include "game/profile/SkinStorage.h"
#include "support/EventRecorder.h"

namespace player_test {
namespace {

class PlayerBehaviourTest : public RunFixture {
protected:
    // Both playerStorage and the behaviour hold the address of this member. The base TearDown
    // destroys the scene while the derived members are still alive, so the pointer stays valid as
    // long as the behaviour exists.
    game::SkinStorage skins;
    game::PlayerBehaviour* behaviour = nullptr;
    std::shared_ptr<engine::Material> body = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> overlay = std::make_shared<engine::Material>();

    void SetUp() override {
        RunFixture::SetUp();
        body->name = "body";
        overlay->name = "fury";
        game::Hero h;
        h.heroType = game::HeroType::Puppet;
        h.heroPrefab = "TestHero";
        game::Skin s;
        s.skinType = game::SkinType::Alpha;
        // The overlay has to be the last material, because the fury test looks for it in
        // materials.back().
        s.skinMaterials = {body, overlay};
        h.heroSkins.push_back(s);
        skins.heroes.push_back(h);
        playerStorage.skinStorageSO = &skins;
        playerStorage.dependencyContainer = &container;
        // The name must equal h.heroPrefab above, since the hero record refers to its prefab by
        // that string.
        scene->prefabs().Register("TestHero", [this](engine::Scene& sc, engine::Transform* parent) {
            engine::GameObject* root = sc.CreateGameObject("TestHero", parent);
            // The root stays inactive until the prefab data is filled in, so whatever runs on
            // activation finds its references already set.
            root->SetActive(false);
            auto* data = root->AddComponent<game::HeroPrefabData>();
            auto* mesh = root->AddComponent<engine::MeshRenderer>();
            mesh->materials = {body, overlay};
            auto* fury = root->AddComponent<engine::ParticleSystem>();
            engine::GameObject* effect = sc.CreateGameObject("FuryMesh", &root->transform());
            data->skinTransform = root;
            data->skinnedMesh = mesh;
            data->furyParticles = fury;
            data->furyMeshEffect = effect->AddComponent<engine::ParticleSystem>();
            data->jumpClip.length = 1.f;
            data->punchClip.length = 0.5f;
            root->SetActive(true);
            return root;
        });

        // RunFixture::SetUp left the hero active. It is switched off again so that the behaviour
        // gets its pointers before it is first enabled.
        hero->SetActive(false);
        behaviour = hero->AddComponent<game::PlayerBehaviour>();
        behaviour->dependencyContainer = &container;
        behaviour->playerStorage = &playerStorage;
        behaviour->skinStorage = &skins;
        behaviour->heroAnimator = animator;
        behaviour->playerInteraction = interaction;
        behaviour->pathFollower = follower;
        hero->SetActive(true);
    }
};

// With timeScale at 0 a delay counted in scaled time would never end, so this passes only if the
// wait runs on unscaled time.
TEST_F(PlayerBehaviourTest, LevelStartRaisesPrepareThenStartAfterAFifthOfARealSecondAlsoWhenTimeStands) {
    AddWall(100.f, game::WallType::Destroyable);
    // The first frame of the scene raises RunGame, so it is stepped before the clock is stopped
    // and the recorder starts.
    scene->Step(1.f / 60.f);
    scene->time().timeScale = 0.f;
    testing_support::EventRecorder rec;
    rec.Watch(game::Observer::PrepareLvl, "prepare");
    rec.Watch(game::Observer::StartLvl, "start");
    const double tapped = scene->time().unscaledTime;
    behaviour->StartLevel();
    double raisedAt = -1;
    while (rec.log.empty() && scene->time().unscaledTime - tapped < 1.0) {
        scene->Step(1.f / 128.f);
        if (!rec.log.empty()) raisedAt = scene->time().unscaledTime;
    }
    // The loop stops after the first step that logged anything, so both events must come within
    // one step.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"prepare", "start"}));
    // The tolerance is two steps of 1/128 s, about 0.016 s, so a delay from roughly 0.184 to 0.216
    // s passes.
    EXPECT_NEAR(raisedAt - tapped, 0.2, 2.0 / 128.0);
}

// LoadHero is not called here, so the reset has to work without a loaded model. Applying the
// first-run basicScale of 0.8 to the placeholder model would show up as a changed scale.
TEST_F(PlayerBehaviourTest, DefaultsBeforeAnyModelClearFuryAndChangeNoScale) {
    P().furyCurrentValue = 12;
    P().isFury = true;
    game::Observer::SetDefaults.Raise();
    EXPECT_EQ(P().furyCurrentValue, 0);
    EXPECT_FALSE(P().isFury);
    EXPECT_EQ(model->transform().localScale, glm::vec3(1.f));
}

TEST_F(PlayerBehaviourTest, LoadedModelStandsInTheMenuPoseAndShowsTheOverlayOnlyInFury) {
    behaviour->LoadHero();
    game::HeroPrefabData* data = behaviour->HeroPrefabData();
    ASSERT_NE(data, nullptr);
    engine::Transform& root = *data->SkinTransform();
    EXPECT_EQ(root.localPosition, glm::vec3(0.f, 0.2f, 0.f));
    EXPECT_NEAR(root.localEulerAngles().y, 90.f, 1e-3f);
    EXPECT_EQ(root.localScale, P().basicScale);
    // Loading a hero also hands the new root to PlayerInteraction as its skin container.
    EXPECT_EQ(interaction->skinContainer.Get(), root.gameObject());

    engine::MeshRenderer* mesh = data->SkinnedMesh();
    EXPECT_EQ(mesh->materials.back(), nullptr) << "the overlay slot is empty outside fury";
    game::Observer::FuryStart.Raise();
    EXPECT_EQ(mesh->materials.back(), overlay);
    EXPECT_TRUE(data->FuryMeshEffect()->gameObject()->activeSelf());
    EXPECT_TRUE(data->FuryParticles()->isPlaying());
    game::Observer::FuryEnd.Raise();
    EXPECT_EQ(mesh->materials.back(), nullptr);
    EXPECT_FALSE(data->FuryMeshEffect()->gameObject()->activeSelf());
}

}  // namespace
}  // namespace player_test
