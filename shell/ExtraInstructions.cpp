/*
 * Drives a help window through tweens on two objects: the window's scale and position, and the
 * alpha of the canvas group on this component's own object. Start must run before the first Show,
 * because it records the resting position that Show moves the window to. Show and Hide both cancel
 * running tweens first, so either can interrupt the other halfway.
 */
#include "shell/ExtraInstructions.h"

#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace zk {

void ExtraInstructions::Awake() { group = GetComponent<CanvasGroup>(); }

void ExtraInstructions::Start() {
    if (group) {
        group->interactable = false;
        group->blocksRaycasts = false;
        group->alpha = 0.0f;
    }
    if (!helpWindow) return;
    helpWindow->transform().SetLocalScale(Vec3(0));
    startWindowPos = helpWindow->anchoredPosition();
}

void ExtraInstructions::CancelTweens() {
    // A fade left running from Hide would end after a quick Show and switch touches off again.
    if (helpWindow) Tween::Cancel(helpWindow->gameObject());
    Tween::Cancel(gameObject());
}

void ExtraInstructions::Show(RectTransform* _buttonRect) {
    CancelTweens();
    if (helpWindow) {
        if (_buttonRect) helpWindow->transform().SetPosition(_buttonRect->transform().position());
        GameObject& window = helpWindow->gameObject();
        Tween::Scale(window, Vec3(1), 0.2f).SetEase(Ease::InSine);
        RectTransform* rect = helpWindow;
        Tween::Value(&window, rect->anchoredPosition(), startWindowPos, 0.2f, [rect](Vec2 p) {
            rect->SetAnchoredPosition(p);
        }).SetEase(Ease::InSine);
    }
    if (!group) return;
    group->interactable = true;
    group->blocksRaycasts = true;
    Tween::Alpha(gameObject(), 1.0f, 0.1f);
}

void ExtraInstructions::Hide() {
    CancelTweens();
    if (helpWindow) Tween::Scale(helpWindow->gameObject(), Vec3(0), 0.2f).SetEase(Ease::OutSine);
    if (!group) return;
    // Touches stay caught until the 0.1 s fade ends, while the window goes on shrinking to 0.2 s.
    CanvasGroup* faded = group;
    Tween::Alpha(gameObject(), 0.0f, 0.1f).SetOnComplete([faded] {
        faded->interactable = false;
        faded->blocksRaycasts = false;
    });
}

}  // namespace zk
