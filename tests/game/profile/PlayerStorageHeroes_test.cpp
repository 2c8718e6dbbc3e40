/*
 * Checks how the storage picks heroes and skins, and what selecting one changes. The earlier tests
 * set owned and refused heroes straight on the player of a fresh Rig and ask the storage, so they
 * need no scene. The last test puts a Rig inside a Stage, where loading the profile makes the run
 * control build a model, and later selections reach that model through the storage. The Stage must
 * be complete before the load, because the run control reacts to it.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ProfileTestSupport.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/PrefabRegistry.h"
#include "engine/Scene.h"
#include "game/core/DependencyContainer.h"
#include "game/player/HeroPrefabData.h"
#include "game/player/PlayerBehaviour.h"

using namespace profile_test;
using game::HeroType;
using game::SkinType;
using game::UnlockType;

// The two queries differ: PlayerCanGetNewHero passes over owned heroes but not refused ones, while
// SelectAvailableHeroes leaves out both. With Nulk refused, the first still answers Nulk and the
// second lists Thor alone.
TEST(PlayerStorageHeroes, NextHeroToAcquireIgnoresRefusals) {
    Rig rig;
    EXPECT_EQ(rig.storage.PlayerCanGetNewHero(), HeroType::Nulk);
    rig.player().playerRefusedHeroes = {HeroType::Nulk};
    EXPECT_EQ(rig.storage.PlayerCanGetNewHero(), HeroType::Nulk) << "a refused hero can still be the target";
    EXPECT_EQ(rig.storage.SelectAvailableHeroes(), std::vector<HeroType>{HeroType::Thor});
    rig.player().AddHero(HeroType::Nulk, UnlockType::specific_currency);
    rig.player().AddHero(HeroType::Thor, UnlockType::specific_currency);
    EXPECT_EQ(rig.storage.PlayerCanGetNewHero(), HeroType::None);
}

// Puppet is owned and Jager refused, so both fall out, and the second Vinom is dropped. What is
// left keeps the order of first appearance.
TEST(PlayerStorageHeroes, SelectAvailableHeroesKeepsCatalogueOrderWithoutRepeats) {
    Rig rig;
    rig.skins = Catalogue({HeroType::Puppet, HeroType::Vinom, HeroType::Jager, HeroType::Vinom, HeroType::Thor});
    rig.player().playerRefusedHeroes = {HeroType::Jager};
    EXPECT_EQ(rig.storage.SelectAvailableHeroes(), (std::vector<HeroType>{HeroType::Vinom, HeroType::Thor}));
}

TEST(PlayerStorageHeroes, HeroInProgressIsDrawnOnceAndKeptUntilTakenOrRefused) {
    Rig rig;
    rig.skins = Catalogue({HeroType::Puppet, HeroType::Nulk, HeroType::Thor, HeroType::Vanos, HeroType::Jager});
    EXPECT_TRUE(rig.storage.PlayerCanEarnReward());
    const HeroType first = rig.player().currentHeroInProgress;
    EXPECT_NE(first, HeroType::None);
    EXPECT_NE(first, HeroType::Puppet);
    // Drawing afresh among four candidates would almost surely give another hero within twenty
    // calls, so this loop would expose a check that does not keep a valid one.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(rig.storage.CheckHeroInProgress());
    EXPECT_EQ(rig.player().currentHeroInProgress, first);

    rig.player().playerRefusedHeroes.push_back(first);
    EXPECT_TRUE(rig.storage.CheckHeroInProgress());
    EXPECT_NE(rig.player().currentHeroInProgress, first);

    // Every draw lands on each remaining hero sometimes.
    std::set<HeroType> drawn;
    // Clearing the field to None forces a new draw on each pass. With three candidates and an even
    // draw, the chance that 200 passes miss one of them is negligible, so the exact count is a
    // stable check.
    for (int i = 0; i < 200; ++i) {
        rig.player().currentHeroInProgress = HeroType::None;
        rig.storage.CheckHeroInProgress();
        drawn.insert(rig.player().currentHeroInProgress);
    }
    EXPECT_EQ(drawn.size(), 3u);
    EXPECT_FALSE(drawn.count(first));
}

// Nulk is owned and Thor refused, so no candidate is left. The check returns false but leaves Thor
// in the field, so callers must go by the returned value and not by currentHeroInProgress.
TEST(PlayerStorageHeroes, NothingToEarnKeepsTheLastHeroInProgress) {
    Rig rig;
    rig.player().currentHeroInProgress = HeroType::Thor;
    rig.player().AddHero(HeroType::Nulk, UnlockType::random_ads);
    rig.player().playerRefusedHeroes = {HeroType::Thor};
    EXPECT_FALSE(rig.storage.CheckHeroInProgress());
    EXPECT_FALSE(rig.storage.PlayerCanEarnReward());
    EXPECT_EQ(rig.player().currentHeroInProgress, HeroType::Thor);
}

TEST(PlayerStorageHeroes, BoxOffersOnlyMissingSkinsOfOwnedHeroes) {
    Rig rig;  // Puppet owned with Alpha; catalogue heroes have Alpha, Beta, Gamma
    std::map<SkinType, int> seen;
    for (int i = 0; i < 100; ++i) {
        const auto prize = rig.storage.GetSkinToBox();
        ASSERT_TRUE(prize.has_value());
        EXPECT_EQ(prize->heroType, HeroType::Puppet);
        ASSERT_EQ(prize->heroSkins.size(), 1u);
        ++seen[prize->heroSkins[0].skinType];
    }
    // The size is checked before the lookups below, because operator[] on a map inserts a missing
    // key and would change the count.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_GT(seen[SkinType::Beta], 0);
    EXPECT_GT(seen[SkinType::Gamma], 0);

    rig.player().AddHeroOrSkin(HeroType::Puppet, UnlockType::random_achievement, SkinType::Beta);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(rig.storage.GetSkinToBox()->heroSkins[0].skinType, SkinType::Gamma);

    // Owning the last skin empties the pool and gives an empty optional, which must be tested
    // before use. Skins of heroes not owned do not refill it.
    rig.player().AddHeroOrSkin(HeroType::Puppet, UnlockType::random_achievement, SkinType::Gamma);
    EXPECT_FALSE(rig.storage.GetSkinToBox().has_value());
}

TEST(PlayerStorageHeroes, SelectHeroWithoutAStageStillUpdatesTheProfile) {
    Rig rig;
    // With false the hero is only fitted: the fitted pair changes and currentHero stays Puppet.
    // With true, as below, both pairs change together.
    rig.storage.SelectHero(HeroType::Nulk, SkinType::Beta, false);
    EXPECT_EQ(rig.player().fittedHero, HeroType::Nulk);
    EXPECT_EQ(rig.player().fittedSkin, SkinType::Beta);
    EXPECT_EQ(rig.player().currentHero, HeroType::Puppet);
    rig.storage.SelectHero(HeroType::Thor, SkinType::Gamma, true);
    EXPECT_EQ(rig.player().currentHero, HeroType::Thor);
    EXPECT_EQ(rig.player().currentSkin, SkinType::Gamma);
    EXPECT_EQ(rig.player().fittedHero, HeroType::Thor);
    EXPECT_EQ(rig.player().fittedSkin, SkinType::Gamma);
}

namespace {

// A scene with the hero's run control and one model template per catalogue hero.
struct Stage {
    // The prefab factories and the run control hold pointers into this object, so a Stage must not
    // be copied or moved.
    Rig rig;
    game::DependencyContainer container;
    engine::Scene scene;
    game::PlayerBehaviour* run = nullptr;
    std::map<std::string, int> built;

    Stage() {
        for (game::Hero& h : rig.skins.heroes) {
            h.heroPrefab = std::string("model_") + std::to_string(static_cast<int>(h.heroType));
            for (game::Skin& s : h.heroSkins) {
                for (const char* n : {"body", "trim", "fury"}) {
                    auto m = std::make_shared<engine::Material>();
                    m->name = h.heroPrefab + "_" + std::to_string(static_cast<int>(s.skinType)) + "_" + n;
                    s.skinMaterials.push_back(m);
                }
                // The additional mesh takes the trim and fury materials but not the body. For
                // Puppet in Beta they are model_1_2_trim and model_1_2_fury.
                s.additionalSkinMaterials = {s.skinMaterials[1], s.skinMaterials[2]};
            }
            const std::string name = h.heroPrefab;
            scene.prefabs().Register(name, [this, name](engine::Scene& sc, engine::Transform* parent) {
                ++built[name];
                auto* go = sc.CreateGameObject(name, parent);
                auto* data = go->AddComponent<game::HeroPrefabData>();
                data->skinTransform = go;
                data->skinnedMesh = go->AddComponent<engine::MeshRenderer>();
                data->furyParticles =
                    sc.CreateGameObject("fury", &go->transform())->AddComponent<engine::ParticleSystem>();
                auto* extra = sc.CreateGameObject("shield", &go->transform());
                data->additionalMesh = extra->AddComponent<engine::MeshRenderer>();
                return go;
            });
        }
        rig.storage.dependencyContainer = &container;
        auto* go = scene.CreateGameObject("Hero");
        // The object stays inactive while its fields are filled, so the component becomes active
        // with the container, storage and skins already in place.
        go->SetActive(false);
        run = go->AddComponent<game::PlayerBehaviour>();
        run->dependencyContainer = &container;
        run->playerStorage = &rig.storage;
        run->skinStorage = &rig.skins;
        go->SetActive(true);
    }
    // The scene is shut down while the rig and container still exist, since its components point
    // at them.
    ~Stage() { scene.Shutdown(); }

    std::vector<std::string> BodyMaterials() {
        std::vector<std::string> names;
        for (const auto& m : run->HeroPrefabData()->SkinnedMesh()->materials) names.push_back(m ? m->name : "-");
        return names;
    }
};

}  // namespace

TEST(PlayerStorageHeroes, SelectHeroSwapsMaterialsOnStageAndRebuildsOnlyForAnotherHero) {
    Stage stage;
    stage.rig.storage.LoadingPlayer();  // the run control loads Puppet Alpha on PlayerLoaded
    ASSERT_NE(stage.run->HeroPrefabData(), nullptr);
    EXPECT_EQ(stage.built["model_1"], 1);
    EXPECT_EQ(stage.BodyMaterials(), (std::vector<std::string>{"model_1_1_body", "model_1_1_trim", "-"}));

    stage.rig.storage.SelectHero(HeroType::Puppet, SkinType::Beta, false);
    EXPECT_EQ(stage.built["model_1"], 1) << "same hero: materials only";
    EXPECT_EQ(stage.BodyMaterials(), (std::vector<std::string>{"model_1_2_body", "model_1_2_trim", "-"}));
    // This reference belongs to the Puppet model, which the Nulk selection below replaces, so it
    // must not be used past that point.
    const auto& extra = stage.run->HeroPrefabData()->AdditionalMesh()->materials;
    ASSERT_EQ(extra.size(), 2u);
    EXPECT_EQ(extra[0]->name, "model_1_2_trim");
    EXPECT_EQ(extra[1], nullptr) << "fury overlay slot emptied outside fury";

    stage.rig.storage.SelectHero(HeroType::Nulk, SkinType::Gamma, false);
    EXPECT_EQ(stage.built["model_2"], 1);
    stage.scene.Step(0.016f);  // the replaced model goes at the end of the frame
    EXPECT_EQ(stage.BodyMaterials(), (std::vector<std::string>{"model_2_3_body", "model_2_3_trim", "-"}));
    EXPECT_EQ(stage.rig.player().fittedHero, HeroType::Nulk);
    EXPECT_EQ(stage.rig.player().currentHero, HeroType::Puppet);
}
