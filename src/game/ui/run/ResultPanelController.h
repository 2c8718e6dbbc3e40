#pragma once
// The result of a run: win and loss layouts, the rewarded-video multiplier and skip, the
// progress towards the next hero and its offer, and the ways out (next, retry, back, skip).
// The profile pays the run (PlayerStorage's run result): banked and saved the moment the
// result is shown, the video's extra and the skip when they pay, so the ways out only leave.
// The panel shows and wires.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/profile/RunResult.h"
#include "game/ui/framework/IInterfacePanel.h"

namespace game {

class GameStorage;
class PlayerStorage;
class SoundEvent;
class SkinStorage;
class CurrentLevel;
class LevelsStorage;
class DependencyContainer;
struct GameBaseParameters;

class ResultPanelController : public engine::Component, public IInterfacePanel {
public:
    game::UIPanelType uiPanelType = game::UIPanelType::LevelResult;
    engine::Ref<engine::GameObject> panelContainer;
    GameStorage* gameStorageSO = nullptr;
    PlayerStorage* playerStorageSO = nullptr;
    SoundEvent* soundEventSO = nullptr;
    SkinStorage* skinStorageSO = nullptr;
    CurrentLevel* currentLevelSO = nullptr;
    LevelsStorage* levelsStorageSO = nullptr;
    DependencyContainer* dependencyContainerSO = nullptr;
    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::Button> adsRewardButton;
    engine::Ref<engine::Text> rewartText;
    engine::Ref<engine::Image> currencyIcon;
    std::string softSprite = "coin";
    std::string hardSprite = "hard_coin";
    engine::Ref<engine::Text> xMultipayerText;
    engine::Ref<engine::Button> skipLevelButton;
    engine::Ref<engine::Button> nextLevelButton;
    engine::Ref<engine::Button> retryLevelButton;
    engine::Ref<engine::Text> nameLevel;
    engine::Ref<engine::Text> nameWorld;
    std::string levelString = "Level ";
    std::string worldString = "World ";
    std::string coinPrefix = "x";
    std::string coinZero = "x0";
    std::string coinOne = "x1";
    engine::Ref<engine::Text> softCoins;
    engine::Ref<engine::Text> hardCoins;
    engine::Ref<engine::Text> keyAmount;
    engine::Ref<engine::Image> keyImage;
    std::string missedKey = "lock";
    std::string collectedKey = "key";
    engine::Ref<engine::Image> statusBar;
    engine::Ref<engine::Text> statusBarText;
    std::string winLevelSprite = "star";
    std::string lostLevelSprite = "attention";
    std::string winString = "Complete!";
    std::string loseString = "You Lost!";
    engine::Ref<engine::RectTransform> rewardPanel;
    float deltaXPanel = -1110.f;
    bool isWin = false;
    engine::Ref<engine::GameObject> percentContainer;
    engine::Ref<engine::Image> rewardFillImage;
    engine::Ref<engine::Text> rewardProgressText;
    engine::Ref<engine::GameObject> rewardContainer;
    engine::Ref<engine::Image> rewardContainerBackground;
    glm::vec4 normalBackColor{0.f, 0.f, 0.f, 0.75f};
    glm::vec4 transparentBackColor{0.f, 0.f, 0.f, 0.f};
    engine::Ref<engine::Image> rewardIcon;
    engine::Ref<engine::Text> rewardHeroName;
    engine::Ref<engine::Button> getRewardButton;
    engine::Ref<engine::Button> closeRewardContainerButton;
    engine::Ref<engine::Button> continueButton;
    float delayed = 0.f;

    game::UIPanelType UIPanelType() const override { return uiPanelType; }
    void Init() override;
    void Show() override;
    void Hide() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ShowWinPanel();
    void ShowLosePanel();
    void FillDataLayout(bool win);
    void ChangeLayoutWinLevel();
    void ChangeLayoutLoseLevel();
    void ShowRewardContainer();
    void ShowProgress();
    void ShowReward();
    void HideReward(bool refused);
    void IncreaseReward();
    void SkipCurrentLevel();
    void PlayerEarnHeroForADS();
    /// The soft coins the result shows (banked with it; the video multiplies them).
    int RunSoftCoins() const;

    engine::Routine ShowBackButton();
    engine::Routine ShowObjWithDelay(engine::Ref<engine::GameObject> obj, float delay);

private:
    void WireButton(const engine::Ref<engine::Button>& b, void (ResultPanelController::*action)());
    void RequestVideo(int placement, void (ResultPanelController::*onReward)());
    void OnAdsRewardButton();
    void OnSkipLevelButton();
    void OnGetRewardButton();
    void OnCloseReward();
    void OnBackButton();
    void OnNextLevelButton();
    void StartNextRun();
    /// The balance parameters (the defaults when no GameStorage is set).
    const GameBaseParameters& Parameters() const;
    /// What the level just ended adds to the result: bonus, key, level id.
    LevelOutcome Outcome() const;
    void Reveal(engine::Ref<engine::GameObject> obj);
    void StopReveals();
    float TimeToInteractUI() const;
    float TimeToShowHiddenButton() const;
    engine::RoutineId panelTween_ = 0;
    engine::RoutineId fillTween_ = 0;
    engine::RoutineId backTween_ = 0;
    std::vector<engine::RoutineId> reveals_;
};

}  // namespace game
