/*
 * Relays pointer callbacks to listener lists and claims an event kind only while a list for it has
 * listeners, so UIInput's search passes over an unused trigger to a parent.
 */
#pragma once
#include "engine/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIEvent.h"

namespace engine {

/// Raises pointer-down (and drag) listeners for its element; for jump areas and drag-to-turn.
class EventTrigger : public Component, public IPointerHandler {
public:
    UIEvent<const PointerEventData&> onPointerDown;
    UIEvent<const PointerEventData&> onPointerUp;
    UIEvent<const PointerEventData&> onBeginDrag;
    UIEvent<const PointerEventData&> onDrag;
    UIEvent<const PointerEventData&> onEndDrag;

    // A listener on either list claims the whole press, so a parent's handler then gets no down,
    // up or click from it.
    bool HandlesPress() const override { return onPointerDown.listenerCount() + onPointerUp.listenerCount() > 0; }
    // With press listeners alone this is false, and a drag goes on to a ScrollRect above.
    bool HandlesDrag() const override {
        return onBeginDrag.listenerCount() + onDrag.listenerCount() + onEndDrag.listenerCount() > 0;
    }
    void OnPointerDown(const PointerEventData& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { onPointerUp.Invoke(e); }
    void OnBeginDrag(const PointerEventData& e) override { onBeginDrag.Invoke(e); }
    void OnDrag(const PointerEventData& e) override { onDrag.Invoke(e); }
    void OnEndDrag(const PointerEventData& e) override { onEndDrag.Invoke(e); }
};

}  // namespace engine
