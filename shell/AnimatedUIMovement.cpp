/*
 * Moves a panel by copying or tweening towards the placement of another rectangle. Show and Hide
 * record the new state first and then share MoveTo, so isShown tells the requested state even
 * while tweens are still running.
 */
#include "shell/AnimatedUIMovement.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Tween.h"
#include "platform/ui/RectTransform.h"

namespace zk {

void AnimatedUIMovement::Awake() {
    if (!rectTransform) rectTransform = &RectOf(gameObject());
}

void AnimatedUIMovement::Show(bool instant) {
    isShown_ = true;
    MoveTo(shown, instant, delay);
}

void AnimatedUIMovement::Hide(bool instant) {
    isShown_ = false;
    MoveTo(hidden, instant, 0.0f);
}

void AnimatedUIMovement::MoveTo(RectTransform* target, bool instant, float delaySec) {
    // Resolved here as well, so Show and Hide also work before Awake has run.
    if (!rectTransform) rectTransform = &RectOf(gameObject());
    GameObject& panel = rectTransform->gameObject();
    // Cancelling first keeps an earlier slide from pulling against the new one or overwriting an
    // instant placement. It happens even when there is no target.
    Tween::Cancel(panel);
    if (!target) {
        Log::Warning("AnimatedUIMovement '{}' has no placement to move to.", name());
        return;
    }
    Transform& from = panel.transform();
    const Transform& to = target->transform();
    if (instant) {
        from.SetLocalScale(to.localScale());
        from.SetLocalRotation(to.localRotation());
        from.SetLocalPosition(to.localPosition());
        rectTransform->SetSizeDelta(target->sizeDelta());
        return;
    }
    Tween::Scale(panel, to.localScale(), time).SetEase(ease).SetDelay(delaySec);
    Tween::RotateLocal(panel, to.localEulerAngles(), time).SetEase(ease).SetDelay(delaySec);
    Tween::Move(panel, to.position(), time).SetEase(ease).SetDelay(delaySec);
    Tween::Size(panel, target->sizeDelta(), time).SetEase(ease).SetDelay(delaySec);
}

}  // namespace zk
