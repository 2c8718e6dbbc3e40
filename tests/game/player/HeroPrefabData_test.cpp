#include "game/player/HeroPrefabData.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Scene.h"

namespace {

using Materials = std::vector<std::shared_ptr<engine::Material>>;

// A body and two parts skinned over it.
struct Hero {
    engine::Scene scene;
    engine::MeshRenderer* body = nullptr;
    std::vector<engine::Ref<engine::MeshRenderer>> parts;
    Hero() {
        engine::GameObject* root = scene.CreateGameObject("hero");
        root->SetActive(false);
        auto* data = root->AddComponent<game::HeroPrefabData>();
        body = scene.CreateGameObject("Body", &root->transform())->AddComponent<engine::MeshRenderer>();
        data->skinnedMesh = body;
        for (const char* name : {"Head", "ArmL"}) {
            parts.emplace_back(scene.CreateGameObject(name, &root->transform())->AddComponent<engine::MeshRenderer>());
            data->skinnedParts.push_back(parts.back());
        }
        root->SetActive(true);
    }
    void ExpectPartsWear(const Materials& m) const {
        for (const auto& ref : parts)
            if (const engine::MeshRenderer* p = ref.Get()) {
                EXPECT_EQ(p->materials, m) << p->gameObject()->name;
            }
    }
};

Materials Fresh(int n) {
    Materials m;
    for (int i = 0; i < n; ++i) m.push_back(std::make_shared<engine::Material>());
    return m;
}

// Whatever the body is given (a skin, a fury overlay added and taken off, a slot emptied,
// more slots than are remembered), the parts wear it from the next frame on.
TEST(HeroPrefabData, PartsWearTheBodysListFromTheFrameAfterItChanges) {
    Hero h;
    const Materials skin = Fresh(2), other = Fresh(2), many = Fresh(11);
    Materials withOverlay = skin;
    withOverlay.push_back(std::make_shared<engine::Material>());
    Materials emptied = skin;
    emptied[1] = nullptr;
    Materials manyChanged = many;
    manyChanged[10] = skin[0];
    const std::vector<const Materials*> dressings = {&skin,    &withOverlay, &skin,        &other,
                                                     &emptied, &many,        &manyChanged, &skin};
    for (const Materials* m : dressings) {
        h.body->materials = *m;
        h.scene.Step(0.02f);
        h.ExpectPartsWear(*m);
        h.scene.Step(0.02f);  // a frame without a change keeps them
        h.ExpectPartsWear(*m);
    }
    // A part gone leaves the others dressed.
    h.scene.Destroy(h.parts[0]->gameObject());
    h.scene.Step(0.02f);
    h.body->materials = other;
    h.scene.Step(0.02f);
    EXPECT_EQ(h.parts[0].Get(), nullptr);
    h.ExpectPartsWear(other);
}

}  // namespace
