#include "app/Composers.h"

namespace app {

void ComposeMetaScreens(GameContext& /*ctx*/) {}

}  // namespace app
