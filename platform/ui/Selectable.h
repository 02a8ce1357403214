#pragma once
#include "platform/core/Component.h"
#include "platform/core/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEvents.h"

namespace zk {

class Graphic;

/// Base of the controls: interactable (together with the canvas groups above), a target graphic tinted by the
/// control's state and a press scale, both eased in a short tween (the release springs back a little past its
/// size). Everything works by tap: there is no hover state.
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
    /// How long the press and the release take to ease in, in real time.
    static constexpr float PRESS_SECONDS = 0.08f;
    static constexpr float RELEASE_SECONDS = 0.18f;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

    /// Interactable here and in every canvas group above.
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

protected:
    /// Shows the state's look, eased unless `instant` or the change is to or from disabled.
    void ApplyState(bool instant = false);
    /// Eases the scale and the graphic's tint from what they show now to the state's.
    void EaseTo(const Vec3& scale, const Color& color, bool pressing);
    bool pressed_ = false;
    TweenId stateTween_ = 0;
    Vec3 baseScale_{1, 1, 1};
    Color baseColor_ = Color::White();
    bool baseKnown_ = false;
    int lastState_ = -1;

private:
    mutable CanvasGroup::Link groups_;
};

}  // namespace zk
