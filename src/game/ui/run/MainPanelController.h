#pragma once
// The main menu between runs: world and level, the hero turned by dragging, tap to play, and
// the shop, boxes and tasks buttons with their attention icons.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/Cancellation.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/IInterfacePanel.h"

namespace game {

class PlayerStorage;
class DependencyContainer;
class GameStorage;
class SkinStorage;
class SoundEvent;

class MainPanelController : public engine::Component, public IInterfacePanel {
public:
    /// Raised each time the menu is shown: the upgrade elements refresh themselves.
    static inline engine::Event<> SetBoostsPanelAction;
    /// Raised by the upgrade elements so that every element refreshes its badges.
    static inline engine::Event<> SetButtonsStatusAction;

    game::UIPanelType uiPanelType = game::UIPanelType::Main;
    engine::Ref<engine::GameObject> panelContainer;
    PlayerStorage* playerStorageSO = nullptr;
    DependencyContainer* dependencyContainerSO = nullptr;
    GameStorage* gameStorageSO = nullptr;
    SkinStorage* skinStorageSO = nullptr;
    SoundEvent* soundEventSO = nullptr;
    engine::Ref<engine::Button> tapToPlayButton;
    engine::Ref<engine::RectTransform> playButtonRect;
    float deltaYPlayeButton = -350.f;
    float startYPlayButton = 0.f;
    engine::Ref<engine::Button> keyBoxButton;
    std::vector<engine::Ref<engine::Image>> keyIconImage;
    std::string yesKeySprite = "key";
    std::string noKeySprite = "lock";
    engine::Ref<engine::GameObject> keyAhtungIcon;
    engine::Ref<engine::Button> shopButton;
    engine::Ref<engine::GameObject> shopAhtungIcon;
    engine::Ref<engine::RectTransform> hightLight;
    engine::Ref<engine::Button> taskButton;
    engine::Ref<engine::GameObject> taskAhtungIcon;
    float touchSensitivity = 1.f;
    glm::vec3 startHeroRotation{0.f, 90.f, 0.f};
    engine::Transform* heroTransform = nullptr;  // refreshed on every Show
    engine::Ref<engine::Image> worldProgressFill;
    engine::Ref<engine::Text> worldNameText;
    std::string worldPrefixString = "World";
    engine::Ref<engine::Text> levelText;
    std::string levelPrefixString = "Level ";
    std::string levelSeparatorString = "/";
    float shakePower = 15.f;
    float shakeFrequency = 1.f;
    /// The drag area of the panel (authored); its drags turn the hero.
    engine::Ref<engine::EventTrigger> dragArea;
    engine::CancellationSource cancellationToken;

    game::UIPanelType UIPanelType() const override { return uiPanelType; }
    void Init() override;
    void Show() override;
    void Hide() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ShowMainPanel();
    void PrepareTasksContainer();
    void ShowBox();
    bool EnoughCoinsToBuySkin() const;
    void ShowWorldProgress();
    void ShowMotion();
    void OnDrag(const engine::PointerEventData& e);
    engine::Routine IconAnimation(engine::CancellationToken token);
    bool CanHighlightShop();
    /// Shows the rectangle and keeps it turning, breathing and flickering until the menu
    /// hides (started by Show while the shop's attention icon is up).
    void HighLightShop(const engine::Ref<engine::RectTransform>& rect);

private:
    struct IconShakes {
        engine::Ref<engine::GameObject> icon;
        glm::vec2 home{0.f};
        int queued = 0;
        engine::RoutineId runner = 0;
    };
    void Wire(const engine::Ref<engine::Button>& button, game::UIPanelType target);
    void TapToPlay();
    void QueueShake(IconShakes& s);
    engine::Routine RunShakes(IconShakes* s);
    void CompleteShakes(IconShakes& s);
    float TimeToInteractUI() const;
    void OnTaskProgress();
    void StopHighlight();

    IconShakes shopSequence;
    IconShakes keySequence;
    IconShakes taskSequence;
    bool shakesRunning_ = false;
    float highlightAlpha_ = 1.f;  // the decoration's authored alpha, its look at rest
    engine::RoutineId iconRoutine_ = 0;
    engine::RoutineId playMotion_ = 0;
};

}  // namespace game
