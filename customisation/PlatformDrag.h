#pragma once
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

#include <cstdint>

namespace zk {

class CanvasGroup;
class CharacterPlatformHolder;

enum class PlatformMovementType : int32_t { none = 0, Horizontal = 1, Vertical = 2 };

/// The full-screen drag area of the carousel: classifies each drag as sideways or vertical, turns or moves
/// the carousel while it lasts, and on release snaps to the nearest character or, after a flick, steps.
class PlatformDrag : public Component, public PointerHandler {
public:
    /// Called once before the first frame; the save is loaded. Hides the arrows until the tutorial is complete.
    void Start() override;

    void SetInteractable(bool state);
    void BeginDrag(Vec2 position);
    void Drag(Vec2 position, Vec2 delta);
    void EndDrag(Vec2 position, Vec2 delta);

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& data) override { BeginDrag(data.position); }
    void OnDrag(const PointerEventData& data) override { Drag(data.position, data.delta); }
    void OnEndDrag(const PointerEventData& data) override { EndDrag(data.position, data.delta); }

    /// Pointer movement per event above which a release is a flick: screen width in pixels × 0.005.
    static inline float swipeSpeed = 540.0f * 0.005f;

    CharacterPlatformHolder* platformHolder = nullptr;
    PlatformMovementType movementType = PlatformMovementType::none;
    /// The screen's buttons ignore presses while a drag lasts.
    bool isDragging = false;
    /// The on-screen arrow controls.
    CanvasGroup* controlsGroup = nullptr;
    Vec2 startPos{0.0f};
};

}  // namespace zk
