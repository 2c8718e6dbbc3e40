#pragma once
// One card of the tasks panel: what the task of its kind asks, its capped progress, the
// reward, and the claim button.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/profile/TaskType.h"

namespace game {

class PlayerStorage;
class GameStorage;
class SkinStorage;
class SoundEvent;
class PlayerTask;

class TaskViewer : public engine::Component {
public:
    game::TaskType viewerTaskType = game::TaskType::None;
    PlayerStorage* playerStorageSO = nullptr;
    GameStorage* gameStorageSO = nullptr;
    SkinStorage* skinStorageSO = nullptr;
    SoundEvent* soundEventSO = nullptr;

    engine::Ref<engine::Text> cardSubject;
    engine::Ref<engine::Text> taskSubject;
    engine::Ref<engine::Text> taskReward;
    engine::Ref<engine::Image> progressFillBar;
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::GameObject> compliteCheck;
    engine::Ref<engine::Button> getRewardButton;
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Image> containerImage;
    std::string normalSprite = "panel";
    std::string canGetSprite = "button";
    std::string normalContainerSprite = "bar_bg";
    std::string canGetContainerSprite = "bar_fill";

    std::string coinPrefix = "x";
    std::string collectCardString = "Collect";
    std::string collectPrefixString = "you need to collect ";
    std::string collectSufixString = " coins";
    std::string destroyCardString = "Destroy";
    std::string destroyPrefixString = "you need to destroy ";
    std::string destroySufixString = " obstacles";
    std::string heroCardString = "Get Hero";
    std::string heroPrefixString = "you need to to get a hero - ";
    std::string adsCardString = "View Video";
    std::string adsPrefixString = "you need to watch ";
    std::string adsSufixString = " videos";

    game::TaskType ViewerTaskType() const { return viewerTaskType; }

    /// Takes the card's kind and wires the claim button.
    void StartingInit(game::TaskType taskType);
    /// Refreshes the card from the profile's task of its kind.
    void Show();
    /// Pays a complete task and starts the next one of the kind.
    void GetReward();

private:
    PlayerTask* concreteTask = nullptr;  // looked up at every Show; the profile owns it
    bool IsComplete() const;
};

}  // namespace game
