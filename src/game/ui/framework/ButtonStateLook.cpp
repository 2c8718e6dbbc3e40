#include "game/ui/framework/ButtonStateLook.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/profile/PlayerStorage.h"
#include "game/services/ADS.h"
#include "game/ui/framework/UiMotion.h"

namespace game {

void ButtonStateLook::Awake() {
    // Beside the button's action, which its screen wires (and rewires) on onClick.
    if (button) button->onTap.AddListener([this] { OnTap(); });
}

void ButtonStateLook::OnEnable() {
    Settle();
    if (kind == Kind::Video) ShowWaiting(!ADS::IsRewardedReady());
}

void ButtonStateLook::OnDisable() { Settle(); }

void ButtonStateLook::Settle() {
    hintLeft_ = pulseLeft_ = 0.f;
    SetMarksScale(0.f);
    if (hint) hint->SetActive(false);
}

bool ButtonStateLook::Refuses() const {
    if (kind == Kind::Video) return waiting_;  // what the player saw when tapping
    return button && !button->interactable;
}

void ButtonStateLook::OnTap() {
    if (!Refuses()) return;
    pulseLeft_ = pulseSeconds;
    if (hint) {
        hintLeft_ = hintSeconds;
        hint->SetActive(true);
    }
    Wake();
}

void ButtonStateLook::ShowWaiting(bool waiting) {
    waiting_ = waiting;
    if (readyIcon) readyIcon->SetActive(!waiting);
    if (waitIcon) waitIcon->gameObject()->SetActive(waiting);
}

void ButtonStateLook::SetMarksScale(float k) {
    glm::vec3 s(1.f);
    if (k > 0.f) {
        const bool calm = playerStorageSO && playerStorageSO->ReduceFlashing();
        s += (motion::CalmPulse(pulseScale, calm) - glm::vec3(1.f)) * k;
    }
    for (auto& m : marks)
        if (m) m->transform().localScale = s;
    if (kind == Kind::Video && waitIcon) waitIcon->transform().localScale = s;
}

void ButtonStateLook::LateUpdate() {
    const float dt = time().unscaledDeltaTime;
    if (kind == Kind::Video) {
        const bool waiting = !ADS::IsRewardedReady();
        if (waiting != waiting_) ShowWaiting(waiting);
        if (waiting_ && waitIcon) {
            angle_ = std::fmod(angle_ + turnSpeed * dt, 360.f);
            waitIcon->transform().SetLocalEulerAngles(glm::vec3(0.f, 0.f, -angle_));
        }
    }
    if (pulseLeft_ > 0.f) {
        pulseLeft_ = std::max(0.f, pulseLeft_ - dt);
        // Up at once, then back to rest over the pulse.
        SetMarksScale(pulseSeconds > 0.f ? pulseLeft_ / pulseSeconds : 0.f);
    }
    if (hintLeft_ > 0.f) {
        hintLeft_ = std::max(0.f, hintLeft_ - dt);
        if (hintLeft_ <= 0.f && hint) hint->SetActive(false);
    }
    // A locked button has nothing to do until the next tap; a video one watches the loads.
    if (kind == Kind::Locked && !IsAnswering()) Sleep();
}

}  // namespace game
