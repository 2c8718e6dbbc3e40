/*
 * Builds road meshes from short paths and checks their size, texture coordinates, triangle
 * winding, holder object and behaviour after clearing or destruction. The fixture puts a RoadPath
 * and a RoadMeshCreator on one object and links them; a test then sets the anchors before it calls
 * CreateRoadMesh, which reads the path as it is at that moment. Submesh 0 is the top of the road,
 * submesh 1 its bottom and sides, and the two index into the same vertex arrays.
 */
#include "path/RoadMeshCreator.h"

#include <gtest/gtest.h>

#include "PathTestUtil.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"

namespace {

using pathtest::Near;

struct RoadMeshFixture : ::testing::Test {
    engine::Scene scene;
    // Both pointers are filled in SetUp. GoogleTest makes a new fixture, and so a new scene, for
    // each test.
    path::RoadPath* road = nullptr;
    path::RoadMeshCreator* creator = nullptr;

    void SetUp() override {
        auto* go = scene.CreateGameObject("Level");
        road = go->AddComponent<path::RoadPath>();
        creator = go->AddComponent<path::RoadMeshCreator>();
        creator->roadPath = road;
        creator->roadWidth = 1.5f;
        creator->thickness = 0.25f;
        creator->textureTiling = 8.f;
        creator->roadMaterial = std::make_shared<engine::Material>();
        creator->undersideMaterial = std::make_shared<engine::Material>();
    }
};

TEST_F(RoadMeshFixture, StraightRoadBandHasTheAuthoredSize) {
    road->SetAnchors({{0, 0, 0}, {0, 0, 20}}, false);
    creator->CreateRoadMesh();
    const engine::Mesh& m = *creator->mesh();
    // The width counts from the centre line to one edge, so 1.5 gives a band 3 units across. The
    // thickness goes down from the path, which leaves the top at height 0.
    EXPECT_TRUE(Near(m.bounds().min(), {-1.5f, -0.25f, 0.f}, 1e-4f));
    EXPECT_TRUE(Near(m.bounds().max(), {1.5f, 0.f, 20.f}, 1e-4f));
    ASSERT_EQ(m.submeshes.size(), 2u);
    // Top: two triangles per piece; underside: bottom and two sides.
    const std::size_t pieces = static_cast<std::size_t>(road->path().NumPoints() - 1);
    // A quad takes 6 indices: one quad per piece on top, and three, so 18 indices, below.
    EXPECT_EQ(m.submeshes[0].size(), pieces * 6);
    EXPECT_EQ(m.submeshes[1].size(), pieces * 18);
}

TEST_F(RoadMeshFixture, TopTextureRunsAcrossAndFromStartToEnd) {
    road->SetAnchors(pathtest::WindingAnchors(), false);
    creator->CreateRoadMesh();
    const engine::Mesh& m = *creator->mesh();
    const auto& top = m.submeshes[0];
    float minV = 1.f, maxV = 0.f;
    // Going through the index list visits just the vertices that the top uses, not those of the
    // underside in the same arrays.
    for (auto idx : top) {
        const glm::vec2 uv = m.uv[idx];
        const glm::vec3 p = m.vertices[idx];
        const float d = road->GetClosestDistanceAlongPath(p);
        // Stop matters at the far end: under Loop a distance equal to the length maps to 0, and
        // the last vertices would be compared with the start of the road.
        const glm::vec3 centre = road->GetPointAtDistance(d, path::EndOfPathInstruction::Stop);
        const glm::vec3 right = road->GetRotationAtDistance(d, path::EndOfPathInstruction::Stop) * glm::vec3(1, 0, 0);
        // u is 0 on the left edge and 1 on the right edge.
        EXPECT_EQ(uv.x, glm::dot(p - centre, right) > 0.f ? 1.f : 0.f);
        EXPECT_NEAR(uv.y, d / road->length(), 1e-3f);
        minV = std::min(minV, uv.y);
        maxV = std::max(maxV, uv.y);
    }
    // The two started at the opposite extremes, 1 and 0, so they reach these values only if
    // vertices at both ends of the road set them.
    EXPECT_EQ(minV, 0.f);
    EXPECT_FLOAT_EQ(maxV, 1.f);
}

TEST_F(RoadMeshFixture, EveryFaceLooksOutward) {
    // Narrower than the tightest bend's radius, so the inner edge never folds over.
    creator->roadWidth = 0.4f;
    // A closed road brings the seam between the last and first piece into the check.
    road->SetAnchors(pathtest::WindingAnchors(), true);
    creator->CreateRoadMesh();
    const engine::Mesh& m = *creator->mesh();
    int up = 0, down = 0;
    for (const auto& sm : m.submeshes) {
        for (std::size_t i = 0; i + 2 < sm.size(); i += 3) {
            const glm::vec3 a = m.vertices[sm[i]], b = m.vertices[sm[i + 1]], c = m.vertices[sm[i + 2]];
            const glm::vec3 face = glm::cross(b - a, c - a);
            // A triangle without area has no facing, and normalizing its zero vector would give
            // NaN.
            if (glm::length(face) < 1e-8f) continue;
            // Clockwise front faces: the winding agrees with the stored normals.
            EXPECT_GT(glm::dot(glm::normalize(face), m.normals[sm[i]]), 0.99f) << "triangle " << i / 3;
            // The side walls have level normals and fall in neither count, so down counts the
            // bottom alone.
            if (m.normals[sm[i]].y > 0.5f) ++up;
            if (m.normals[sm[i]].y < -0.5f) ++down;
        }
    }
    // This also fails if a top triangle was skipped above for having no area.
    EXPECT_EQ(static_cast<std::size_t>(up), m.submeshes[0].size() / 3);
    EXPECT_EQ(up, down);
}

TEST_F(RoadMeshFixture, HolderSitsAtTheOriginWithTheMaterials) {
    road->SetAnchors({{0, 0, 0}, {0, 0, 20}}, false);
    creator->CreateRoadMesh();
    engine::GameObject* holder = creator->meshHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->name, "Road Mesh Holder");
    // The holder is moved and scaled on purpose: the next build has to reset it, or the mesh would
    // be drawn away from the path.
    holder->transform().localPosition = {3, 4, 5};
    holder->transform().localScale = {2, 2, 2};

    creator->CreateRoadMesh();
    EXPECT_EQ(creator->meshHolder(), holder);
    EXPECT_TRUE(Near(holder->transform().position(), {0, 0, 0}, 0.f));
    EXPECT_TRUE(Near(holder->transform().localScale, {1, 1, 1}, 0.f));
    auto* renderer = holder->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh, creator->mesh());
    ASSERT_EQ(renderer->materials.size(), 2u);
    EXPECT_EQ(renderer->materials[0], creator->roadMaterial);
    EXPECT_EQ(renderer->materials[1], creator->undersideMaterial);
    // The tiling of 8 goes to v, which runs from 0 to 1 over the whole road; u stays at 1, one
    // texture across.
    EXPECT_EQ(creator->roadMaterial->tiling, glm::vec2(1.f, 8.f));
}

TEST_F(RoadMeshFixture, ClearingEmptiesTheMeshAndARebuildRestoresIt) {
    road->SetAnchors({{0, 0, 0}, {0, 0, 20}}, false);
    creator->CreateRoadMesh();
    // The number is copied before clearing, so the later comparison sees the old value.
    const auto revision = creator->mesh()->revision;
    creator->ClearRoadMesh();
    EXPECT_TRUE(creator->mesh()->vertices.empty());
    EXPECT_EQ(creator->mesh()->triangleCount(), 0u);
    EXPECT_GT(creator->mesh()->revision, revision);
    creator->CreateRoadMesh();
    EXPECT_GT(creator->mesh()->triangleCount(), 0u);
}

TEST_F(RoadMeshFixture, DestroyedHolderIsCreatedAgainAndNoPathBuildsNothing) {
    road->SetAnchors({{0, 0, 0}, {0, 0, 20}}, false);
    creator->CreateRoadMesh();
    scene.Destroy(creator->meshHolder());
    scene.Step(0.016f);
    EXPECT_EQ(creator->meshHolder(), nullptr);
    // Without a path the build still makes a new holder, but the triangles of the earlier road
    // must not survive in the mesh.
    creator->roadPath.Reset();
    creator->CreateRoadMesh();
    ASSERT_NE(creator->meshHolder(), nullptr);
    EXPECT_EQ(creator->mesh()->triangleCount(), 0u);
}

}  // namespace
