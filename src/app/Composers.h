#pragma once
// Composition of the one scene, one function per subsystem, each in its own file.
// Content loading happens here too: a broken asset throws engine::AssetError.
#include "app/GameContext.h"

namespace app {

/// Core: container, balance asset.
void ComposeCore(GameContext& ctx);
/// Profile: hero catalogue, profile storage.
void ComposeProfile(GameContext& ctx);
/// The game manager, before any other component: its handlers lead the hub's lists.
void ComposeGameManager(GameContext& ctx);
/// The hub, once every asset exists: its own handlers follow the components'.
void ComposeHub(GameContext& ctx);
/// Levels: catalogue, generator, object placer, road path and mesh, templates.
void ComposeLevels(GameContext& ctx);
/// Audio: sound table, effect pool, music.
void ComposeAudio(GameContext& ctx);
/// Services: ads, analytics, vibration, social start-up.
void ComposeServices(GameContext& ctx);
/// The hero, its run control, interaction, animator, camera, pickups.
void ComposePlayer(GameContext& ctx);
/// Screen canvas, panel switcher, top bar, run screens.
void ComposeRunScreens(GameContext& ctx);
/// Shop, reveal, boxes, tasks, offline reward.
void ComposeMetaScreens(GameContext& ctx);

/// All of the above in a fixed order; apart from the game manager coming first, creation
/// order does not change the outcome.
void ComposeGame(GameContext& ctx);

}  // namespace app
