#pragma once
// Binds a second canvas (the jump hint's) to the game camera when the scene starts.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"

namespace game {

class DependencyContainer;

class JumpHintCanvas : public engine::Component {
public:
    DependencyContainer* dependencyContainer = nullptr;
    engine::Ref<engine::Canvas> canvas;

    void Start() override;
};

}  // namespace game
