#include "app/Composers.h"

namespace app {

void ComposeLevels(GameContext& /*ctx*/) {}

}  // namespace app
