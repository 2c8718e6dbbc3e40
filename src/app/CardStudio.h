#pragma once
// Hero cards are drawn from the hero's own model template, dressed in the skin, built in a
// scene of their own so the game's scene never sees them.
#include <functional>

#include "engine/Scene.h"

namespace game {
class SkinStorage;
}

namespace app {

class CardStudio {
public:
    explicit CardStudio(const game::SkinStorage* skins);
    ~CardStudio();
    CardStudio(const CardStudio&) = delete;
    CardStudio& operator=(const CardStudio&) = delete;

    /// Builds hero's model in skin, hands it to draw, then takes it down again.
    void Build(int hero, int skin, const std::function<void(engine::GameObject*)>& draw);

private:
    const game::SkinStorage* skins_;
    engine::Scene scene_;
};

}  // namespace app
