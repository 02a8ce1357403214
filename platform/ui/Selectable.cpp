#include "platform/ui/Selectable.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace zk {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const { return interactable && groups_.For(gameObject()).interactable; }

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyState();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    ApplyState();
}

void Selectable::OnDisable() {
    pressed_ = false;
    // A hidden control shows its resting look at once when it comes back.
    ApplyState(true);
}

// Interactability can change through a public field or a canvas group without any call here, so it
// is polled each frame.
void Selectable::LateUpdate() { ApplyState(); }

void Selectable::ApplyState(bool instant) {
    // 0 normal, 1 pressed, 2 disabled; only a change touches the graphic, so screens may recolour it freely.
    const int state = !IsInteractable() ? 2 : pressed_ ? 1 : 0;
    if (state == lastState_) return;
    // A release still springing back is no new resting look: the base stays what it was before the press.
    if (!baseKnown_ || ((lastState_ == 0 || lastState_ == -1) && !Tween::IsTweening(stateTween_))) {
        baseScale_ = transform().localScale();
        if (targetGraphic) baseColor_ = targetGraphic->color;
        baseKnown_ = true;
    }
    const Color tint = state == 2 ? disabledColor : state == 1 ? pressedColor : normalColor;
    const Vec3 scale = state == 1 ? baseScale_ * pressedScale : baseScale_;
    // The first state and a switch to or from disabled show at once: only a touch animates.
    if (instant || lastState_ == -1 || state == 2 || lastState_ == 2) {
        Tween::Cancel(stateTween_);
        stateTween_ = 0;
        if (targetGraphic) targetGraphic->color = baseColor_ * tint;
        transform().SetLocalScale(scale);
    } else {
        EaseTo(scale, baseColor_ * tint, state == 1);
    }
    lastState_ = state;
}

void Selectable::EaseTo(const Vec3& scale, const Color& color, bool pressing) {
    Tween::Cancel(stateTween_);
    const Vec3 fromScale = transform().localScale();
    const Color fromColor = targetGraphic ? targetGraphic->color : color;
    stateTween_ = Tween::Value(&gameObject(), 0.0f, 1.0f, pressing ? PRESS_SECONDS : RELEASE_SECONDS,
                               [this, fromScale, scale, fromColor, color](float t) {
                                   transform().SetLocalScale(fromScale + (scale - fromScale) * t);
                                   if (targetGraphic) targetGraphic->color = Color::Lerp(fromColor, color, std::clamp(t, 0.0f, 1.0f));
                               })
                      .SetEase(pressing ? Ease::OutQuad : Ease::OutBack)
                      .SetIgnoreTimeScale()
                      .id();
}

}  // namespace zk
