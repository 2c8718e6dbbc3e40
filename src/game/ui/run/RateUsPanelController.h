#pragma once
// Asks for a store rating after a win; the answer is kept in the profile.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/framework/IInterfacePanel.h"

namespace engine {
class Application;
}

namespace game {

class PlayerStorage;
class SoundEvent;

class RateUsPanelController : public engine::Component, public IInterfacePanel {
public:
    game::UIPanelType uiPanelType = game::UIPanelType::RateUs;
    engine::Ref<engine::GameObject> panelContainer;
    PlayerStorage* playerStorageSO = nullptr;
    SoundEvent* soundEventSO = nullptr;
    engine::Ref<engine::Button> goodButton;
    engine::Ref<engine::Button> notGoodButton;
    engine::Ref<engine::Button> closeButton;
    /// The store page is "market://details?id=" followed by this (a build setting).
    std::string packageId = "com.smashway.game";
    engine::Application* application = nullptr;  // authored: opens the store link

    game::UIPanelType UIPanelType() const override { return uiPanelType; }
    void Init() override;
    void Show() override;
    void Hide() override;

    void Awake() override;
    void OnDestroy() override;

    std::string StoreLink() const { return "market://details?id=" + packageId; }
};

}  // namespace game
