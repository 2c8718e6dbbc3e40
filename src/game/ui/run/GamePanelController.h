#pragma once
// The in-game display: coins of the level, the key indicator, the fury bar, flying pickup
// icons, the jump area and the tutorial tap hint.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/Cancellation.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/levels/LootType.h"
#include "game/levels/PickupIcons.h"
#include "game/ui/framework/IInterfacePanel.h"

namespace game {

class PlayerStorage;
class GameStorage;
class DependencyContainer;
class CurrentLevel;
class SoundEvent;

class GamePanelController : public engine::Component, public IInterfacePanel {
public:
    /// A pickup at a world position: a flying icon echoes it on the display. The event is the
    /// pickups' own, so the road raises it without reaching up to the screens.
    static inline engine::Event<glm::vec3, LootType>& ShowMoneyAnimationAction = PickupIcons::Shown;

    game::UIPanelType uiPanelType = game::UIPanelType::Game;
    engine::Ref<engine::GameObject> panelContainer;
    PlayerStorage* playerStorage = nullptr;
    GameStorage* gameStorageSO = nullptr;
    DependencyContainer* dependencyContainer = nullptr;
    CurrentLevel* currentLevel = nullptr;
    engine::Ref<engine::Image> furySlider;
    engine::Ref<engine::GameObject> ActiveFury;
    engine::Ref<engine::Text> moneyForThisLevel;
    engine::Ref<engine::GameObject> jumpPanel;
    engine::Ref<engine::RectTransform> keyUIPanel;
    engine::Ref<engine::Text> keyForThisLevel;
    engine::Ref<engine::RectTransform> statsPanel;
    float deltaXPanel = -1110.f;
    engine::Ref<engine::EventTrigger> jumpTrigger;
    engine::Ref<engine::RectTransform> canvasRect;
    std::string iconTemplate;  // template name of one flying icon
    int poolSize = 10;
    std::vector<engine::Ref<engine::RectTransform>> iconPool;
    engine::Ref<engine::GameObject> coinsContainer;
    glm::vec3 coinScaler{1.2f};
    glm::vec3 keyScaler{2.f};
    engine::Ref<engine::RectTransform> coinTarget;
    engine::Ref<engine::RectTransform> keyTarget;
    std::string coinSprite = "coin";
    std::string keySprite = "key";
    glm::vec2 targetShakePosition{0.f};
    glm::vec3 targetShakeRotation{0.f};
    engine::CancellationSource cancellationToken;
    engine::Ref<engine::RectTransform> tapRect;
    engine::Ref<engine::Text> tapText;
    glm::vec4 textColor{1.f, 0.85f, 0.2f, 1.f};
    glm::vec3 minScale{0.9f};
    glm::vec3 maxScale{1.1f};
    float delayDuration = 3.f;
    engine::RoutineId tutorScaleTween = 0;
    engine::RoutineId tutorColorTween = 0;
    float delayed = 0.f;

    game::UIPanelType UIPanelType() const override { return uiPanelType; }
    void Init() override;
    void Show() override;
    void Hide() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ShowStatsPanel();
    void HideStatsPanel();
    void ShowAnimation(glm::vec3 worldPosition, LootType type);
    void UpdateMoneyFoThisLevel();

    void OnGameStarted();
    void OnFuryStarted();
    void SetFuryAmount();
    void OnFinishBonusLevel();
    void OnKeyCollected(float duration);
    void OnGameLost();
    void ShowTutorial();
    void SubscribeJump();

    engine::Routine DischargeFury();
    engine::Routine MoveCoin(engine::Ref<engine::RectTransform> icon, float flightTime, engine::CancellationToken token,
                             LootType type, glm::vec2 destination, glm::vec2 at, glm::vec2 parentScale);
    engine::Routine PingPong(engine::Ref<engine::RectTransform> target, engine::CancellationToken token, LootType type);
    engine::Routine Shake(engine::Ref<engine::RectTransform> rect, engine::CancellationToken token);
    engine::Routine HideObjWithDelay(engine::Ref<engine::GameObject> obj, float duration);

private:
    float TimeToInteractUI() const;
    engine::RectTransform* MakeIcon();
    void SetDefaultFurySlider();
    /// Ends the fury's drain and its label with the bar empty: nothing of a fury outlasts
    /// its run.
    void EndFuryDisplay();
    void EndTutorial();
    bool Calm() const;
    // A counter pulses only from rest (scale exactly 1).
    static bool AtRest(const engine::RectTransform* target);
    void FillTo(float value);
    void Vibrate();
    engine::RoutineId furyTween_ = 0;
    engine::RoutineId statsTween_ = 0;
    engine::RoutineId hintRoutine_ = 0;
    engine::RoutineId discharge_ = 0;

    // The angles a shake last set on a counter's icon (coin, key) and the rotation they gave:
    // shakes of one icon overlap, and each goes on from the other's angles without reading
    // them back from the rotation (an Euler round trip that only rounds them).
    struct ShakeTurn {
        const engine::Transform* transform = nullptr;
        glm::quat written{1.f, 0.f, 0.f, 0.f};
        glm::vec3 euler{0.f};
    };
    ShakeTurn shakeTurns_[2];
    ShakeTurn& ShakeTurnOf(const engine::Transform& t);
};

}  // namespace game
