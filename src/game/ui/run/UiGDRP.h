#pragma once
// The consent overlay: opens over the main menu until the player accepts the terms.
#include <glm/glm.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
class Application;
}

namespace game {

class PlayerStorage;

class UiGDRP : public engine::Component {
public:
    /// true opens the overlay, false closes it.
    static inline engine::Event<bool> DisplayStatusAction;

    PlayerStorage* playerStorageSO = nullptr;
    engine::Ref<engine::RectTransform> container;
    float containerMoveSpeed = 0.2f;
    engine::Ref<engine::Text> headerText;
    engine::Ref<engine::Text> infoText;
    engine::Ref<engine::Text> termsText;
    engine::Ref<engine::Text> privacyText;
    engine::Ref<engine::Text> acceptText;
    std::string headerName = "We've updated our Terms";
    std::string infoName = "To continue playing, you need to accept our terms: ";
    std::string termsName = "Terms of Service";
    std::string privacyName = "Privacy Policy";
    std::string acceptName = "Accept";
    engine::Ref<engine::Button> termsButton;
    engine::Ref<engine::Button> privacyButton;
    engine::Ref<engine::Button> acceptButton;
    glm::vec3 containerScale{1.f};
    /// The privacy-policy address (a build setting), opened by both links.
    std::string privacyUrl = "https://smashway.example.org/privacy";
    engine::Application* application = nullptr;  // authored: the safe URL opener

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetText();
    void DisplayStatus(bool active);

private:
    engine::RoutineId scaleTween_ = 0;
};

}  // namespace game
