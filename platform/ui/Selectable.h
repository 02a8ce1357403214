#pragma once
#include "platform/core/Component.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEvents.h"

namespace zk {

class Graphic;

/// Base of the controls: interactable (together with the canvas groups above), a target graphic tinted by the
/// control's state and a press scale. Everything works by tap: there is no hover state.
class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    /// The graphic tinted by the state; the control's own graphic when null at Awake.
    Graphic* targetGraphic = nullptr;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// Scale of the control while pressed (1 keeps it still).
    float pressedScale = 0.95f;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

    /// Interactable here and in every canvas group above.
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

protected:
    void ApplyState();
    bool pressed_ = false;
    Vec3 baseScale_{1, 1, 1};
    Color baseColor_ = Color::White();
    bool baseKnown_ = false;
    int lastState_ = -1;

private:
    mutable CanvasGroup::Link groups_;
};

}  // namespace zk
