/*
 * Declares the component that owns the coin labels, the settings widgets and the state of the
 * coin-fly. Other panels need no pointer to it: they raise its two static events, one without data
 * and one with a canvas position. The settings are held twice, as plain flags and as the toggles
 * that show them. The coin-fly is split into three routines, each handed a cancellation token, and
 * the component itself holds a cancellation source.
 */
#pragma once
// The top bar of the menu screens: hard and soft coins, the settings window, and the
// coin-fly animation (coins fly to the coin icon, the soft-coin label pulses, the icon shakes).
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/Cancellation.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/framework/UIPanelType.h"

namespace game {

class PlayerStorage;
class GameStorage;
class SoundEvent;

class UIInfoPanelController : public engine::Component {
public:
    // Raised after the coins in the profile change, as the skin panel does once it has taken the
    // price. The raiser passes no amount. Being static inline, the event is one object for the
    // whole program.
    static inline engine::Event<> FillUserInfoPanelAction;
    /// Plays the coin-fly from a canvas position (the z is ignored).
    static inline engine::Event<glm::vec3> ShowMoneyAnimationAction;

    PlayerStorage* playerStorageSO = nullptr;
    GameStorage* gameStorageSO = nullptr;
    SoundEvent* soundEventSO = nullptr;
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::RectTransform> panelContainer;
    float deltaXPanel = 1100.f;
    engine::Ref<engine::Text> currencyHard;
    engine::Ref<engine::Text> currencySoft;
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<engine::Button> closeSettingsButton;
    engine::Ref<engine::Button> saveButton;
    engine::Ref<engine::Toggle> musicButton;
    engine::Ref<engine::Toggle> soundButton;
    engine::Ref<engine::Toggle> vibrationButton;
    engine::Ref<engine::Toggle> reduceFlashingButton;
    engine::Ref<engine::Toggle> largerTextButton;
    engine::Ref<engine::GameObject> settingsPanel;
    engine::Ref<engine::GameObject> settingsContainer;
    engine::Ref<engine::Image> backgroundImage;
    float containerMoveSpeed = 0.2f;
    bool isMusicOn = true;
    bool isSoundOn = true;
    bool isVibrationOn = true;
    bool isReduceFlashingOn = false;
    bool isLargerTextOn = false;
    int animCount = 5;
    std::string animPrefab;  // template name of one flying coin image
    engine::Ref<engine::GameObject> animContainer;
    engine::Ref<engine::RectTransform> animTarget;
    // A single value fills x, y and z, so this is a uniform scale of 0.75; coinScaler below works
    // the same way with 1.2.
    glm::vec3 movingScale{0.75f};
    float deltaPosition = 150.f;
    glm::vec3 coinScaler{1.2f};
    engine::Ref<engine::RectTransform> coinShakeRect;

    glm::vec3 containerScale{1.f};
    glm::vec2 targetShakePosition{0.f};
    glm::vec3 targetShakeRotation{0.f};
    std::vector<engine::Ref<engine::RectTransform>> animsList;
    engine::CancellationSource cancellationToken;
    // 0 stands for no motion, an id that motion::Kill ignores.
    engine::RoutineId panelTween = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ReactPanel(UIPanelType type);
    void Show();
    void Hide();
    void FillUserInfoPanel();
    void SetUICurrencyHard(int amount);
    void SetUICurrencySoft(int amount);
    void ShowAnimation(glm::vec3 position);
    void SettingsDisplayStatus(bool active);
    void GetSettings();
    void SetSettings();

    // Image and token are taken by value, so the routine does not refer to variables of a caller
    // that may have returned.
    engine::Routine MoveCoin(engine::Ref<engine::RectTransform> image, float time, engine::CancellationToken token);
    engine::Routine PingPong(engine::CancellationToken token);
    engine::Routine Shake(engine::CancellationToken token);

private:
    void PrepareButtons();
    void PrepareAnims();
    float TimeToInteractUI() const;
    void Click();
    bool Calm() const;
    engine::RoutineId settingsTween_ = 0;
};

}  // namespace game
