#include "app/Composers.h"

namespace app {

void ComposePlayer(GameContext& /*ctx*/) {}

}  // namespace app
