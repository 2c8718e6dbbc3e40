/*
 * Runs an overlay that grows from zero scale when opened and shrinks back when closed. Requests
 * come through a static event, which the accept button raises as well. Awake must run before the
 * first DisplayStatus, because it records the authored scale that opening animates to. scaleTween_
 * holds the running animation, or 0 when there is none.
 */
#include "game/ui/run/UiGDRP.h"

#include "engine/Application.h"
#include "game/profile/PlayerStorage.h"
#include "game/ui/framework/UiMotion.h"

namespace game {

void UiGDRP::Awake() {
    if (container) containerScale = container->transform().localScale;
    SetText();
    auto wire = [](const engine::Ref<engine::Button>& b, std::function<void()> fn) {
        if (!b) return;
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(std::move(fn));
    };
    auto openPrivacy = [this] {
        if (application) application->OpenURL(privacyUrl);
    };
    wire(termsButton, openPrivacy);
    wire(privacyButton, openPrivacy);
    wire(acceptButton, [this] {
        if (playerStorageSO) {
            playerStorageSO->ConcretePlayer().SetGDRPUsed(true);
            // The answer is kept at once: a kill before the next pause must not ask again.
            playerStorageSO->SavePlayer();
        }
        DisplayStatusAction.Raise(false);
    });
}

void UiGDRP::OnEnable() { DisplayStatusAction.Subscribe(this, &UiGDRP::DisplayStatus); }

void UiGDRP::OnDisable() { DisplayStatusAction.Unsubscribe(this, &UiGDRP::DisplayStatus); }

void UiGDRP::SetText() {
    if (headerText) headerText->text = headerName;
    if (infoText) infoText->text = infoName;
    if (termsText) termsText->text = termsName;
    if (privacyText) privacyText->text = privacyName;
    if (acceptText) acceptText->text = acceptName;
}

void UiGDRP::DisplayStatus(bool active) {
    if (!container) return;
    // Stops the running animation first: an unfinished close would otherwise deactivate a
    // container that had just been reopened.
    motion::Kill(*this, scaleTween_);
    engine::Ref<engine::GameObject> go = container->gameObject();
    if (active) {
        // Zeroed before activation, so the overlay never shows at full size before it grows.
        container->transform().localScale = glm::vec3(0.f);
        go->SetActive(true);
        scaleTween_ = motion::Scale(*this, go, containerScale, containerMoveSpeed, [this] { scaleTween_ = 0; });
        return;
    }
    scaleTween_ = motion::Scale(*this, go, glm::vec3(0.f), containerMoveSpeed, [this, go] {
        scaleTween_ = 0;
        // Deactivated only once the shrink has ended, or the animation would be cut off.
        if (go) go->SetActive(false);
    });
}

}  // namespace game
