#pragma once
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

/// On/off switch; the optional graphic object is shown while on, the optional offGraphic
/// while off, so a switch that is off still reads as a switch.
class Toggle : public Selectable {
public:
    UIEvent<bool> onValueChanged;
    GameObject* graphic = nullptr;
    GameObject* offGraphic = nullptr;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool v) {
        if (v == isOn_) return;
        SetIsOnWithoutNotify(v);
        onValueChanged.Invoke(v);
    }
    void SetIsOnWithoutNotify(bool v) {
        isOn_ = v;
        if (graphic) graphic->SetActive(v);
        if (offGraphic) offGraphic->SetActive(!v);
    }
    void OnPointerClick(const PointerEventData&) override {
        if (IsInteractable()) SetIsOn(!isOn_);
    }

private:
    bool isOn_ = true;
};

}  // namespace engine
