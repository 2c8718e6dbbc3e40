/*
 * Gives the canvas the guide's camera as its world camera once, at start; without a guide it stays
 * unchanged.
 */
#include "game/ui/run/JumpHintCanvas.h"

#include "engine/Camera.h"
#include "game/core/DependencyContainer.h"
#include "game/player/CameraGuide.h"

namespace game {

void JumpHintCanvas::Start() {
    if (!canvas || !dependencyContainer) return;
    if (CameraGuide* guide = dependencyContainer->CameraGuide.Get()) canvas->worldCamera = guide->MyCamera();
}

}  // namespace game
