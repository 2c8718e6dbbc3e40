#pragma once
// Sits on the root of every hero model template and names the parts the game drives: the
// animator, the root it moves and scales, the body mesh the skin dresses, the fury effects
// and the two clips whose lengths time the jump and the punch recharge. All authored.
#include <array>
#include <cstddef>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"

namespace game {

class HeroPrefabData : public engine::Component {
public:
    engine::Ref<engine::Animator> heroAnimator;
    engine::Ref<engine::GameObject> skinTransform;       // the model root
    engine::Ref<engine::MeshRenderer> skinnedMesh;       // the body
    engine::Ref<engine::ParticleSystem> furyParticles;   // none: the model shows no fury look
    engine::Ref<engine::ParticleSystem> crackParticles;  // landing burst, or none
    /// Effect over the body during fury; switched by activating its object.
    engine::Ref<engine::ParticleSystem> furyMeshEffect;
    engine::AnimationClip jumpClip;
    engine::AnimationClip punchClip;
    engine::Ref<engine::MeshRenderer> additionalMesh;  // worn or carried, or none
    engine::Ref<engine::ParticleSystem> additionalFuryMeshEffect;
    /// The other parts the body mesh is skinned over (head, arms, legs): they wear the body's
    /// material list, so a skin or the fury overlay given to the body shows on the whole hero.
    /// They are given it in the LateUpdate after it changes (dress the body, not a part).
    std::vector<engine::Ref<engine::MeshRenderer>> skinnedParts;

    engine::Animator* HeroAnimator() const { return heroAnimator.Get(); }
    engine::Transform* SkinTransform() const { return skinTransform ? &skinTransform->transform() : nullptr; }
    engine::MeshRenderer* SkinnedMesh() const { return skinnedMesh.Get(); }
    engine::ParticleSystem* FuryParticles() const { return furyParticles.Get(); }
    engine::ParticleSystem* CrackParticles() const { return crackParticles.Get(); }
    engine::ParticleSystem* FuryMeshEffect() const { return furyMeshEffect.Get(); }
    const engine::AnimationClip& JumpClip() const { return jumpClip; }
    const engine::AnimationClip& PunchClip() const { return punchClip; }
    engine::MeshRenderer* AdditionalMesh() const { return additionalMesh.Get(); }
    engine::ParticleSystem* AdditionalFuryMeshEffect() const { return additionalFuryMeshEffect.Get(); }

    void LateUpdate() override;

    /// Makes a fury mesh effect forget what it emitted and pick up its start colour again,
    /// as it must before each activation.
    static void ReInitEffect(engine::ParticleSystem* effect);

private:
    // The body's list as the parts were last given it. Addresses suffice: the parts' own
    // pointers keep those materials alive, so an equal address is the same material.
    static constexpr std::size_t kWornSlots = 8;
    std::array<const engine::Material*, kWornSlots> worn_{};
    std::size_t wornCount_ = kWornSlots + 1;  // none given yet (or a list too long to keep)
};

}  // namespace game
