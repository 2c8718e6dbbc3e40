#pragma once
// The shop's detail view: puts the tapped hero on stage, offers a hero for sale for hard
// coins, or pages through an owned hero's skins to select or buy one. Closing puts the
// chosen hero and skin back on stage.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/profile/HeroType.h"
#include "game/profile/SkinType.h"
#include "game/ui/meta/ItenPanelType.h"

namespace game {

class PlayerStorage;
class SoundEvent;
class SkinStorage;
class DependencyContainer;
struct Skin;

class OpenedSkinPanelController : public engine::Component {
public:
    static inline engine::Event<bool, game::ItenPanelType> SkinContainerStatusAction;
    static inline engine::Event<game::HeroType, bool> SetHeroTypeAction;
    static inline engine::Event<> ChangeBuyButtonInteraction;

    engine::Ref<engine::GameObject> panelContainer;
    PlayerStorage* playerStorageSO = nullptr;
    SoundEvent* soundEventSO = nullptr;
    SkinStorage* skinStorageSO = nullptr;
    DependencyContainer* dependencyContainerSO = nullptr;
    engine::Ref<engine::Button> leftSideButton;
    engine::Ref<engine::Button> rightSideButton;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Button> selectButton;
    engine::Ref<engine::Button> rotationButton;
    engine::Ref<engine::Image> buyCoinImage;
    std::string softCoastSprite = "coin";
    std::string hardCoastSprite = "hard_coin";
    engine::Ref<engine::Text> heroName;
    engine::Ref<engine::Text> heroDescriptionName;
    engine::Ref<engine::Text> coastName;
    engine::Ref<engine::GameObject> buyDescriptionName;
    engine::Ref<engine::GameObject> selectedContainer;
    engine::Ref<engine::RectTransform> pointsContainer;
    std::string pointPrefab;  // template name of a page dot (an Image)
    std::string pointDissable = "circle";
    std::string pointActive = "star";
    engine::Ref<engine::GameObject> skinsContainer;
    /// The area whose drags turn the hero on stage.
    engine::Ref<engine::EventTrigger> dragArea;
    float touchSensitivity = 1.f;
    std::vector<engine::Ref<engine::Image>> pointsList;

    game::ItenPanelType itenPanelType = game::ItenPanelType::Shop;
    int currentPoint = 0;
    game::HeroType heroType = game::HeroType::None;
    game::HeroType currentHeroType = game::HeroType::None;
    game::SkinType currentSkinType = game::SkinType::None;
    engine::Ref<engine::GameObject> heroTransform;  // the stage hero, remembered on opening
    glm::vec3 heroRotation{0.f};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void DisplayStatus(bool open, game::ItenPanelType mode);
    void SetSkinParameters(game::HeroType hero, bool save);
    void SkinButtonStatus();
    void ShowNextSkin(bool left);
    void SelectButtonClick();
    void BuyButtonClick();
    /// One drag event: the pointer's movement since the last one.
    void OnDrag(float dx, float dy);

    /// Skins of the hero on display, in catalogue order.
    const std::vector<game::SkinType>& heroSkinList() const { return heroSkinList_; }

private:
    const Skin* DisplayedSkin() const;
    bool CanBuyConcreteSkin(const Skin& skin) const;
    void ShowSkinTexts();
    engine::GameObject* StageHero() const;
    std::vector<game::SkinType> heroSkinList_;
};

}  // namespace game
