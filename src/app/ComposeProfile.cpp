#include "app/Composers.h"
#include "app/SeedStreams.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameStorage.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/SkinStorage.h"

namespace app {

void ComposeProfile(GameContext& ctx) {
    ctx.skinStorage = std::make_shared<game::SkinStorage>(game::SkinStorage::Load(ctx.assetsDir / "heroes.json"));
    ctx.playerStorage = std::make_shared<game::PlayerStorage>();
    game::PlayerStorage& storage = *ctx.playerStorage;
    storage.dependencyContainer = ctx.dependencyContainer.get();
    storage.gameStorageSO = ctx.gameStorage.get();
    storage.skinStorageSO = ctx.skinStorage.get();
    storage.prefs = ctx.prefs.get();
    if (ctx.gameSpeedChoice != 0) storage.SetGameSpeed(ctx.gameSpeedChoice);
    // Its own stream, so the hero and box draws repeat for a seed whatever else draws.
    storage.random.Seed(ctx.seed ^ kProfileStream);
}

}  // namespace app
