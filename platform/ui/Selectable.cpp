#include "platform/ui/Selectable.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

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
    ApplyState();
}

void Selectable::LateUpdate() { ApplyState(); }

void Selectable::ApplyState() {
    // 0 normal, 1 pressed, 2 disabled; only a change touches the graphic, so screens may recolour it freely.
    const int state = !IsInteractable() ? 2 : pressed_ ? 1 : 0;
    if (state == lastState_) return;
    if (!baseKnown_ || lastState_ == 0 || lastState_ == -1) {
        baseScale_ = transform().localScale();
        if (targetGraphic) baseColor_ = targetGraphic->color;
        baseKnown_ = true;
    }
    const Color tint = state == 2 ? disabledColor : state == 1 ? pressedColor : normalColor;
    if (targetGraphic) targetGraphic->color = baseColor_ * tint;
    transform().SetLocalScale(state == 1 ? baseScale_ * pressedScale : baseScale_);
    lastState_ = state;
}

}  // namespace zk
