#pragma once
// A button that does nothing at a tap says why. A locked one (not interactable) answers a tap
// with its hint for a while and a pulse of its marks (the key box's lock slots). A
// watch-a-video button shows its play icon while a video is loaded and a turning wait sign
// while the next one loads; a tap during the wait pulses the sign. It runs on real time, so
// it answers on a still game clock too, and changes nothing but its own look.
#include <glm/glm.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace game {

class PlayerStorage;

class ButtonStateLook : public engine::Component {
public:
    enum class Kind { Locked, Video };
    Kind kind = Kind::Locked;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> readyIcon;              // Video: the play icon
    engine::Ref<engine::RectTransform> waitIcon;            // Video: the wait sign, turning while shown
    std::vector<engine::Ref<engine::RectTransform>> marks;  // pulse at a refused tap
    engine::Ref<engine::GameObject> hint;                   // shown for a while after a refused tap
    PlayerStorage* playerStorageSO = nullptr;               // reduce flashing softens the pulse
    float hintSeconds = 2.f;
    float pulseSeconds = 0.35f;
    glm::vec3 pulseScale{1.4f};
    float turnSpeed = 300.f;  // degrees per second

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    /// Video: the wait sign is up (no video loaded when the look was last drawn).
    bool IsWaiting() const { return waiting_; }
    /// A refused tap is being answered (the hint up, the marks pulsing).
    bool IsAnswering() const { return hintLeft_ > 0.f || pulseLeft_ > 0.f; }

private:
    void OnTap();
    bool Refuses() const;
    void ShowWaiting(bool waiting);
    void SetMarksScale(float k);
    void Settle();

    bool waiting_ = false;
    float hintLeft_ = 0.f;
    float pulseLeft_ = 0.f;
    float angle_ = 0.f;
};

}  // namespace game
