#include "app/Composers.h"

namespace app {

void ComposeServices(GameContext& /*ctx*/) {}

}  // namespace app
