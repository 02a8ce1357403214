/*
 * Slides a panel between two placement objects, matching their position, rotation, scale and size.
 * Between creates the placements and wires them up; Show and Hide choose one, and MoveTo either
 * copies its values at once or tweens towards them. A new move cancels the previous one, so the
 * direction can change midway.
 */
#include "shell/AnimatedUIMovement.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

namespace zk {

// The panel should be a child of the same parent, because an instant move copies local values from
// the placements. It starts at the hidden rectangle with its own scale; hiddenScale reaches it
// with the first Hide.
AnimatedUIMovement* AnimatedUIMovement::Between(GameObject& parent, GameObject& panel, const LayoutRect& shownAt,
                                                const LayoutRect& hiddenAt, const SlideStyle& style) {
    GameObject* shownPlace = Ui::CreateElement(parent, panel.name() + " Shown");
    shownAt.ApplyTo(RectOf(*shownPlace));
    GameObject* hiddenPlace = Ui::CreateElement(parent, panel.name() + " Hidden");
    hiddenAt.ApplyTo(RectOf(*hiddenPlace));
    hiddenPlace->transform().SetLocalScale(style.hiddenScale);
    hiddenAt.ApplyTo(RectOf(panel));
    auto* move = panel.AddComponent<AnimatedUIMovement>();
    move->shown = &RectOf(*shownPlace);
    move->hidden = &RectOf(*hiddenPlace);
    move->time = style.time;
    move->ease = style.ease;
    return move;
}

void AnimatedUIMovement::Awake() {
    if (!rectTransform) rectTransform = &RectOf(gameObject());
}

void AnimatedUIMovement::Show(bool instant) {
    // Changes as the move is requested, not when the slide ends.
    isShown_ = true;
    MoveTo(shown, instant, delay);
}

void AnimatedUIMovement::Hide(bool instant) {
    // Hiding passes no delay; the delay field applies to an animated Show.
    isShown_ = false;
    MoveTo(hidden, instant, 0.0f);
}

void AnimatedUIMovement::MoveTo(RectTransform* target, bool instant, float delaySec) {
    // Repeated from Awake so that a move requested before Awake also works.
    if (!rectTransform) rectTransform = &RectOf(gameObject());
    GameObject& panel = rectTransform->gameObject();
    // Without this an unfinished slide would compete with the new one. It precedes the target
    // check, so a missing placement still stops the panel where it is.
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
    // The tweens share time, ease and delay so that they finish together. Position is tweened in
    // world space, the rest in local values.
    Tween::Scale(panel, to.localScale(), time).SetEase(ease).SetDelay(delaySec);
    Tween::RotateLocal(panel, to.localEulerAngles(), time).SetEase(ease).SetDelay(delaySec);
    Tween::Move(panel, to.position(), time).SetEase(ease).SetDelay(delaySec);
    Tween::Size(panel, target->sizeDelta(), time).SetEase(ease).SetDelay(delaySec);
}

}  // namespace zk
