/*
 * Checks the hero models by building them from their registered templates in a real scene and
 * looking at the parts, meshes, bounds and animator that come out. Most tests loop over the same
 * list of heroes and reach a model through its HeroPrefabData, while a scene helper registers the
 * templates first and shuts the scene down last. Other tests step the scene to watch the animator
 * change state and materials spread to the parts, and compare the models with the catalogue in
 * heroes.json. The last one raises wall-break events and follows the dust clouds they start.
 */
#include "app/content/HeroModels.h"

#include <gtest/gtest.h>

#include <limits>

#include "app/content/HeroEffects.h"
#include "engine/Json.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "game/levels/ParticleController.h"
#include "game/player/HeroPrefabData.h"
#include "game/profile/PlayerStorage.h"

namespace {

using game::HeroType;

// The heroes the loops below go through. A new hero has to be added here by hand, and the nines in
// the count checks further down change with it.
const HeroType kHeroes[] = {HeroType::Puppet,         HeroType::Nulk,   HeroType::Thor,
                            HeroType::CaptainAmerica, HeroType::Collos, HeroType::NulkBuster,
                            HeroType::Vanos,          HeroType::Vinom,  HeroType::Jager};

// Starts inside out, the minimum at the largest float and the maximum at the lowest, so the first
// bounds merged in replace both. If nothing is merged it stays that way and its size is negative.
struct Box {
    glm::vec3 mn{std::numeric_limits<float>::max()}, mx{-std::numeric_limits<float>::max()};
    glm::vec3 size() const { return mx - mn; }
};

// Joins the world bounds of the mesh renderers found under the root into one box, taking the
// smaller corner and the larger corner axis by axis.
Box WorldBox(engine::GameObject* root) {
    Box b;
    for (auto* r : root->GetComponentsInChildren<engine::MeshRenderer>()) {
        const auto wb = r->worldBounds();
        b.mn = glm::min(b.mn, wb.min());
        b.mx = glm::max(b.mx, wb.max());
    }
    return b;
}

// A scene that knows the hero templates. They are registered in the constructor because Make looks
// them up by name, and the scene is shut down while it is still a whole object, before its members
// are destroyed.
struct HeroScene {
    engine::Scene scene;
    HeroScene() { app::content::RegisterHeroModels(scene.prefabs()); }
    ~HeroScene() { scene.Shutdown(); }
    engine::GameObject* Make(HeroType h) { return scene.prefabs().Instantiate(app::content::HeroModelTemplate(h)); }
};

TEST(HeroModels, EveryHeroIsAWiredModelWithItsNamedParts) {
    HeroScene s;
    int withExtra = 0;
    for (HeroType h : kHeroes) {
        const std::string name = app::content::HeroModelTemplate(h);
        engine::GameObject* go = s.Make(h);
        ASSERT_NE(go, nullptr) << name;
        auto* data = go->GetComponent<game::HeroPrefabData>();
        ASSERT_NE(data, nullptr) << name;
        // The pointers used further down are checked with ASSERT, so a missing part ends the test
        // with the hero's name instead of a crash.
        ASSERT_NE(data->HeroAnimator(), nullptr) << name;
        EXPECT_NE(data->HeroAnimator()->controller, nullptr) << name;
        ASSERT_NE(data->SkinTransform(), nullptr) << name;
        ASSERT_NE(data->SkinnedMesh(), nullptr) << name;
        EXPECT_NE(data->FuryParticles(), nullptr) << name;
        EXPECT_NE(data->CrackParticles(), nullptr) << name;
        ASSERT_NE(data->FuryMeshEffect(), nullptr) << name;
        EXPECT_FALSE(data->FuryMeshEffect()->gameObject()->activeSelf()) << name << ": fury effect shown outside fury";
        EXPECT_FALSE(data->FuryParticles()->isPlaying()) << name;

        engine::Transform* body = &data->SkinnedMesh()->transform();
        EXPECT_EQ(body->gameObject()->name, "Body");
        for (const char* part : {"Head", "ArmL", "ArmR", "LegL", "LegR"}) {
            engine::Transform* t = body->Find(part);
            ASSERT_NE(t, nullptr) << name << " lacks " << part;
            EXPECT_NE(t->gameObject()->GetComponent<engine::MeshRenderer>(), nullptr) << name << " " << part;
        }
        // Left on the left (-x), arms above the hips.
        EXPECT_LT(body->Find("ArmL")->localPosition.x, 0.f) << name;
        EXPECT_GT(body->Find("ArmR")->localPosition.x, 0.f) << name;

        // The body mesh: body and trim slots, then the overlay slot covering every triangle.
        const auto& mesh = *data->SkinnedMesh()->mesh;
        ASSERT_EQ(mesh.submeshes.size(), 3u) << name;
        // The overlay repeats the triangles of both other slots: with 300 indices for the body and
        // 60 for the trim it must hold 360. Changing either slot without the overlay breaks this.
        EXPECT_EQ(mesh.submeshes[2].size(), mesh.submeshes[0].size() + mesh.submeshes[1].size()) << name;
        EXPECT_EQ(data->SkinnedMesh()->materials.size(), 3u) << name;
        // The empty last material is what keeps the overlay from being drawn; the slot itself is
        // always there.
        EXPECT_EQ(data->SkinnedMesh()->materials.back(), nullptr) << name << ": overlay drawn outside fury";
        EXPECT_EQ(mesh.normals.size(), mesh.vertices.size()) << name;

        // HeroHasAdditionalMesh must agree with the model in both directions, so both branches
        // check it.
        if (engine::MeshRenderer* extra = data->AdditionalMesh()) {
            ++withExtra;
            EXPECT_TRUE(app::content::HeroHasAdditionalMesh(h));
            ASSERT_EQ(extra->mesh->submeshes.size(), 2u) << name;
            EXPECT_EQ(extra->materials.size(), 2u) << name;
            ASSERT_NE(data->AdditionalFuryMeshEffect(), nullptr) << name;
            EXPECT_FALSE(data->AdditionalFuryMeshEffect()->gameObject()->activeSelf()) << name;
        } else {
            EXPECT_FALSE(app::content::HeroHasAdditionalMesh(h));
        }
    }
    // The extra mesh has to be present on some heroes and absent on others, so that both branches
    // above are really tried.
    EXPECT_GE(withExtra, 3);
    EXPECT_LT(withExtra, 9);
}

TEST(HeroModels, StandOnTheGroundAtHumanHeightEachWithItsOwnSilhouette) {
    HeroScene s;
    std::vector<glm::vec3> sizes;
    for (HeroType h : kHeroes) {
        const std::string name = app::content::HeroModelTemplate(h);
        engine::GameObject* go = s.Make(h);
        // The body alone (no carried extra), so the numbers are the figure's.
        auto* data = go->GetComponent<game::HeroPrefabData>();
        // Has to happen before the box is measured, or a carried object would count towards height
        // and centring.
        if (data->AdditionalMesh()) data->AdditionalMesh()->gameObject()->SetActive(false);
        const Box b = WorldBox(go);
        EXPECT_NEAR(b.mn.y, 0.f, 0.03f) << name << ": feet not on the ground";
        EXPECT_GE(b.mx.y, 1.6f) << name;
        EXPECT_LE(b.mx.y, 2.05f) << name;
        // Compares the left edge with the mirrored right edge: from -0.42 to 0.45 the difference
        // is 0.03 and passes, from -0.40 to 0.46 it is 0.06 and fails.
        EXPECT_NEAR(b.mn.x, -b.mx.x, 0.05f) << name << ": not centred";
        // Feet point forward (+z): the figure reaches further forward at the ground.
        EXPECT_GT(data->SkinnedMesh()
                      ->transform()
                      .Find("LegL")
                      ->gameObject()
                      ->GetComponent<engine::MeshRenderer>()
                      ->worldBounds()
                      .max()
                      .z,
                  0.1f)
            << name;
        sizes.push_back(b.size());
    }
    // Compares each pair once, 36 pairs for nine heroes. Sizes of (0.8, 1.80, 0.5) and (0.8, 1.82,
    // 0.5) are only 0.02 apart and would fail. The indices match kHeroes because the sizes were
    // added in that order.
    for (std::size_t i = 0; i < sizes.size(); ++i)
        for (std::size_t j = i + 1; j < sizes.size(); ++j)
            EXPECT_GT(glm::length(sizes[i] - sizes[j]), 0.03f)
                << app::content::HeroModelTemplate(kHeroes[i]) << " and " << app::content::HeroModelTemplate(kHeroes[j])
                << " share a silhouette";
}

TEST(HeroModels, ClipsTimeTheJumpAndPunchTheLevelsAreBuiltFor) {
    for (HeroType h : kHeroes) {
        const auto c = app::content::HeroAnimatorController(h);
        const auto jump = app::content::HeroJumpClip(h), punch = app::content::HeroPunchClip(h);
        ASSERT_NE(c->Find(jump.name), nullptr);
        ASSERT_NE(c->Find(punch.name), nullptr);
        EXPECT_FLOAT_EQ(c->Find(jump.name)->clipLength, jump.length);
        EXPECT_FLOAT_EQ(c->Find(punch.name)->clipLength, punch.length);
        // Clip length divided by its speed multiplier is the time it takes on screen: a clip of 1
        // s at multiplier 1.25 lasts 0.8 s. Whoever changes a clip's length has to change the
        // multiplier with it.
        EXPECT_NEAR(jump.length / c->defaultFloats.at("JumpMultiplier"), 0.8f, 1e-5f);
        EXPECT_NEAR(punch.length / c->defaultFloats.at("PunchMultiplier"), 0.2f, 1e-5f);
    }
}

TEST(HeroModels, StateMachineFollowsTheRunControlsPoses) {
    HeroScene s;
    auto* data = s.Make(HeroType::Thor)->GetComponent<game::HeroPrefabData>();
    engine::Animator& a = *data->HeroAnimator();
    // Advances the scene in frames of 0.02 s. The small slack stops rounding in the running sum
    // from adding a frame: step(0.04f) makes two.
    auto step = [&](float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) s.scene.Step(0.02f);
    };
    EXPECT_EQ(a.currentState(), "Idle");
    a.SetBool("IsRun", true);
    step(0.04f);
    EXPECT_EQ(a.currentState(), "Run");
    // Jump: "IsRun" off and the trigger, as the jump does; back to running when it lands.
    a.SetBool("IsRun", false);
    a.SetTrigger("Jump");
    step(0.04f);
    EXPECT_EQ(a.currentState(), "Jump");
    // 0.74 s after the trigger, still short of the 0.8 s the jump lasts.
    step(0.7f);
    EXPECT_EQ(a.currentState(), "Jump");
    a.SetBool("IsRun", true);  // the landing's run pose
    // Brings the total to 0.86 s, past the end of the jump, so the run pose set above can take
    // over.
    step(0.12f);
    EXPECT_EQ(a.currentState(), "Run");
    // A punch plays over the run and returns to it.
    a.SetTrigger("Punch");
    step(0.04f);
    EXPECT_EQ(a.currentState(), "Punch");
    // 0.28 s after the trigger, past the punch's 0.2 s.
    step(0.24f);
    EXPECT_EQ(a.currentState(), "Run");
    // Victory and death win over the run/idle switch set in the same pose.
    a.SetBool("IsRun", false);
    a.SetTrigger("Win");
    step(0.04f);
    EXPECT_EQ(a.currentState(), "Win");
    a.SetTrigger("Die");
    // A long wait, to show that death holds its state and does not fall back to idle by itself
    // although "IsRun" is off.
    step(2.f);
    EXPECT_EQ(a.currentState(), "Die");
    a.SetTrigger("Idle");
    step(0.04f);
    EXPECT_EQ(a.currentState(), "Idle");
}

TEST(HeroModels, TheCatalogueNamesEveryTemplateAndDressesItsSlots) {
    const auto file = std::filesystem::path(SMASHWAY_ASSETS_DIR) / "heroes.json";
    const engine::json catalogue = engine::ReadJsonFile(file);
    HeroScene s;
    int heroes = 0;
    for (const auto& hero : catalogue.at("heroes")) {
        const std::string prefab = hero.at("heroPrefab");
        ASSERT_TRUE(s.scene.prefabs().Has(prefab)) << prefab;
        auto* data = s.scene.prefabs().Instantiate(prefab)->GetComponent<game::HeroPrefabData>();
        for (const auto& skin : hero.at("heroSkins")) {
            // One material per submesh, so a body with its three slots needs three entries in
            // every skin.
            EXPECT_EQ(skin.at("skinMaterials").size(), data->SkinnedMesh()->mesh->submeshes.size()) << prefab;
            if (data->AdditionalMesh() && skin.contains("additionalSkinMaterials")) {
                EXPECT_EQ(skin.at("additionalSkinMaterials").size(), data->AdditionalMesh()->mesh->submeshes.size())
                    << prefab;
            }
        }
        ++heroes;
    }
    // Counts catalogue entries, so a hero left out of the file is noticed even though every entry
    // present is fine.
    EXPECT_EQ(heroes, 9);
}

TEST(HeroModels, PartsWearTheBodysMaterials) {
    HeroScene s;
    auto* data = s.Make(HeroType::Collos)->GetComponent<game::HeroPrefabData>();
    auto fury = std::make_shared<engine::Material>();
    fury->shader = "fury";
    auto mats = data->SkinnedMesh()->materials;
    // Fills the overlay slot, which is empty by default. The list is a copy, so the body changes
    // only with the assignment below.
    mats.back() = fury;
    data->SkinnedMesh()->materials = mats;
    // The parts are compared after a frame has run; only the body was given the new list. The
    // comparison is by pointer, so the parts must share the very same materials, not equal copies.
    s.scene.Step(0.02f);
    for (const auto& part : data->skinnedParts) EXPECT_EQ(part->materials, mats) << part->gameObject()->name;
}

// The dust of broken walls: fury's cloud in fury, 0.5 above the wall, one cloud per kind.
TEST(DustClouds, WallDestroyedInFuryShowsTheFuryCloudAboveTheWall) {
    app::GameContext ctx;
    ctx.playerStorage = std::make_shared<game::PlayerStorage>();
    engine::GameObject* go = app::content::ComposeParticles(ctx);
    auto* pc = go->GetComponent<game::ParticleController>();
    ASSERT_TRUE(pc->smoke);
    ASSERT_TRUE(pc->smokeFury);
    const glm::quat turn = engine::Transform::FromEuler({0, 90, 0});

    game::ParticleController::PlayParticleAction.Raise(game::ParticleType::WallDestroy, {3, 0, 7}, turn);
    EXPECT_TRUE(pc->smoke->isPlaying());
    EXPECT_FALSE(pc->smokeFury->isPlaying());
    EXPECT_NEAR(glm::distance(pc->smoke->transform().position(), glm::vec3(3, 0.5f, 7)), 0.f, 1e-5f);

    // Set after the particles were composed, so the choice of cloud has to follow the flag's value
    // at the time of the event.
    ctx.playerStorage->ConcretePlayer().isFury = true;
    game::ParticleController::PlayParticleAction.Raise(game::ParticleType::WallDestroy, {1, 0, 20}, turn);
    EXPECT_TRUE(pc->smokeFury->isPlaying());
    EXPECT_NEAR(glm::distance(pc->smokeFury->transform().position(), glm::vec3(1, 0.5f, 20)), 0.f, 1e-5f);
    // A quaternion and its negative are the same rotation, hence the absolute value: 1 means equal
    // orientation.
    EXPECT_NEAR(std::abs(glm::dot(pc->smokeFury->transform().rotation(), turn)), 1.f, 1e-5f);
    EXPECT_FALSE(pc->smokeFury->particles().empty());

    // A second wall while the cloud plays moves and restarts the same cloud.
    game::ParticleController::PlayParticleAction.Raise(game::ParticleType::WallDestroy, {2, 0, 30}, turn);
    EXPECT_NEAR(glm::distance(pc->smokeFury->transform().position(), glm::vec3(2, 0.5f, 30)), 0.f, 1e-5f);
    ctx.scene.Shutdown();
    // The event is static and outlives the scene, so a subscription left behind would reach a
    // destroyed controller in a later test.
    EXPECT_TRUE(game::ParticleController::PlayParticleAction.Empty());
}

}  // namespace
