#include "app/Composers.h"

namespace app {

void ComposeAudio(GameContext& /*ctx*/) {}

}  // namespace app
