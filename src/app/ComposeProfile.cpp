#include "app/Composers.h"

namespace app {

void ComposeProfile(GameContext& /*ctx*/) {}

}  // namespace app
