#pragma once
// The nine hero model templates: procedural part meshes (Body with Head, ArmL, ArmR, LegL,
// LegR as children, so a renderer can pose them), an animator state machine, fury and
// landing particles, a fury mesh effect, and for some heroes a worn or carried extra mesh.
// Each template root carries HeroPrefabData.
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/Material.h"
#include "engine/PrefabRegistry.h"
#include "game/profile/HeroType.h"
#include "game/profile/SkinType.h"

namespace app::content {

/// Name of a hero's model template ("hero_puppet", as the hero catalogue names it); empty
/// for None or an unknown value.
std::string HeroModelTemplate(game::HeroType hero);
/// Registers the nine hero model templates.
void RegisterHeroModels(engine::PrefabRegistry& prefabs);

/// The look of a fresh model before a skin dresses it: body and trim in neutral tones and
/// the empty overlay slot (a skin's list from the hero catalogue replaces it).
std::vector<std::shared_ptr<engine::Material>> HeroDefaultMaterials(std::size_t colorSlots);
/// Whether the hero's model has an extra mesh.
bool HeroHasAdditionalMesh(game::HeroType hero);

/// The hero's animation state machine: Idle, Run, Jump, Punch, Win, Die.
std::shared_ptr<const engine::AnimatorController> HeroAnimatorController(game::HeroType hero);
/// The clips whose lengths time the jump and the punch recharge (with the multipliers of the
/// controller's "JumpMultiplier" and "PunchMultiplier").
engine::AnimationClip HeroJumpClip(game::HeroType hero);
engine::AnimationClip HeroPunchClip(game::HeroType hero);

}  // namespace app::content
