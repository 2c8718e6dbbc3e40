/*
 * Copies the body's material list to the other skinned parts when it changes, and remembers
 * material addresses to skip unchanged frames.
 */
#include "game/player/HeroPrefabData.h"

#include <algorithm>

namespace game {

void HeroPrefabData::LateUpdate() {
    const engine::MeshRenderer* body = skinnedMesh.Get();
    if (!body) return;
    const auto& mats = body->materials;
    // Most frames the body wears what the parts were given: nothing to compare part by part.
    if (mats.size() == wornCount_ && std::equal(mats.begin(), mats.end(), worn_.begin(),
                                                [](const auto& m, const engine::Material* w) { return m.get() == w; }))
        return;
    // Parts are compared one by one here, so a part already wearing the list is not assigned
    // again.
    for (const auto& ref : skinnedParts)
        if (engine::MeshRenderer* part = ref.Get(); part && part->materials != mats) part->materials = mats;
    wornCount_ = mats.size() <= kWornSlots ? mats.size() : kWornSlots + 1;
    for (std::size_t i = 0; i < mats.size() && i < kWornSlots; ++i) worn_[i] = mats[i].get();
}

void HeroPrefabData::ReInitEffect(engine::ParticleSystem* effect) {
    if (!effect) return;
    // Clearing first removes particles left from the previous activation before the effect starts
    // again.
    effect->Clear();
    effect->Play();
}

}  // namespace game
