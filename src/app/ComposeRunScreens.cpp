#include "app/Composers.h"

namespace app {

void ComposeRunScreens(GameContext& /*ctx*/) {}

}  // namespace app
