#pragma once
// The start-up screen: version line and a loading bar; when it is full the main menu opens,
// with the offline-earnings panel over it when coins wait to be collected.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/IInterfacePanel.h"

namespace engine {
class Application;
}

namespace game {

class PlayerStorage;

class PromoPanelController : public engine::Component, public IInterfacePanel {
public:
    game::UIPanelType uiPanelType = game::UIPanelType::Promo;
    engine::Ref<engine::GameObject> panelContainer;
    PlayerStorage* playerStorageSO = nullptr;
    engine::Ref<engine::Image> fillingImage;
    float fillingTime = 2.f;
    engine::Ref<engine::Text> buildVersionText;
    std::string builVersionPrefixString = "ver.";
    const engine::Application* application = nullptr;  // authored: the version string

    game::UIPanelType UIPanelType() const override { return uiPanelType; }
    void Init() override;
    void Show() override;
    void Hide() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ShowPromo();
    void StartingPlayerInit();

private:
    engine::RoutineId fillTween_ = 0;
};

}  // namespace game
