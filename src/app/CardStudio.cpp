/*
 * Builds a dressed hero for as long as a card needs it. The model is instantiated in the studio's
 * private scene, its materials are replaced by the skin's, draw runs on it, and it is destroyed
 * before Build returns. The object handed to draw must therefore not be kept after the callback.
 */
#include "app/CardStudio.h"

#include "app/content/HeroModels.h"
#include "engine/MeshRenderer.h"
#include "game/player/HeroPrefabData.h"
#include "game/profile/Hero.h"
#include "game/profile/Skin.h"
#include "game/profile/SkinStorage.h"

namespace app {

CardStudio::CardStudio(const game::SkinStorage* skins) : skins_(skins) {
    content::RegisterHeroModels(scene_.prefabs());
}

CardStudio::~CardStudio() { scene_.Shutdown(); }

// With no catalogue, hero or model, draw is not called at all; an unknown skin still draws the
// model in its template materials.
void CardStudio::Build(int hero, int skin, const std::function<void(engine::GameObject*)>& draw) {
    const game::Hero* h = skins_ ? skins_->GetHeroByType(static_cast<game::HeroType>(hero)) : nullptr;
    if (!h) return;
    engine::GameObject* root = scene_.prefabs().Instantiate(h->HeroPrefab());
    if (!root) return;
    if (const game::Skin* s = h->GetSkin(static_cast<game::SkinType>(skin)))
        if (auto* data = root->GetComponent<game::HeroPrefabData>()) {
            // The overlay slot stays empty: a card shows the skin outside fury.
            auto dress = [](engine::MeshRenderer* r, std::vector<std::shared_ptr<engine::Material>> mats) {
                // mats is this call's own list, so clearing its last slot leaves the skin's list
                // as it was: a, b, c becomes a, b, empty.
                if (!r || mats.empty()) return;
                mats.back() = nullptr;
                r->materials = std::move(mats);
            };
            dress(data->SkinnedMesh(), s->SkinMaterials());
            dress(data->AdditionalMesh(), s->AdditionalSkinMaterials());
        }
    draw(root);
    scene_.DestroyImmediate(root);
}

}  // namespace app
