#pragma once
// One box of the boxes panel: closed -> opening (spinning) -> open. The prize is paid at
// the press, before the spin, so a box pays exactly once.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/profile/HeroType.h"
#include "game/profile/SkinType.h"
#include "game/ui/meta/BoxType.h"

namespace game {

class PlayerStorage;
class GameStorage;
class SkinStorage;
class SoundEvent;

class BoxCellController : public engine::Component {
public:
    PlayerStorage* playerStorageSO = nullptr;
    GameStorage* gameStorageSO = nullptr;
    SkinStorage* skinStorageSO = nullptr;
    SoundEvent* soundEventSO = nullptr;

    game::BoxType boxType = game::BoxType::None;
    game::HeroType heroType = game::HeroType::None;
    game::SkinType skinType = game::SkinType::None;
    int coinReward = 0;

    engine::Ref<engine::Button> getBoxButton;
    engine::Ref<engine::Image> boxIcon;
    engine::Ref<engine::GameObject> coinContainer;
    engine::Ref<engine::Text> coinRewardCounter;
    engine::Ref<engine::GameObject> skinContainer;
    engine::Ref<engine::Image> skinIcon;
    /// The won skin's name, under its picture (the container also says it is now worn).
    engine::Ref<engine::Text> skinNameText;

    bool IsAvailable() const { return isAvailable_; }
    void SetIsAvailable(bool v) { isAvailable_ = v; }

    /// Closes the box and gives it new content.
    void Init(game::BoxType type, game::HeroType hero, game::SkinType skin);
    /// The box button's handler: pays the prize, spends a key, spins the box.
    void OpenBox();
    /// Button state follows the keys held.
    void InitButton();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void CalculateCoinsReward();
    void GetReward();
    void TweenReward();
    void ChangeBoxAfterTween();
    bool isAvailable_ = true;
};

}  // namespace game
