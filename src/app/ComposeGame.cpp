/*
 * Composes the whole game in dependency order: later steps take pointers to what earlier ones put
 * in the context.
 */
#include "app/Composers.h"

namespace app {

void ComposeGame(GameContext& ctx) {
    ComposeCore(ctx);
    ComposeProfile(ctx);
    ComposeGameManager(ctx);
    ComposeAudio(ctx);
    ComposeServices(ctx);
    ComposeLevels(ctx);
    ComposePlayer(ctx);
    ComposeRunScreens(ctx);
    ComposeMetaScreens(ctx);
    ComposeHub(ctx);
}

}  // namespace app
