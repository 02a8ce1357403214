/*
 * Plays bursts in which child images light up in turn, each growing, turning and fading. Setup
 * collects the children and puts them to sleep; both Show forms lead to Play, which resets the
 * previous burst and starts ShowRoutine. That coroutine wakes one outline per stepDelay through
 * StepOutline and StartStep, and tweens do the rest. The running burst is read through playing_,
 * so its values must stay in place until Reset or the next Play.
 */
#include "shell/OutlineAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace zk {

namespace {

float FadeOverStep(float t) { return 1.0f - t; }

}  // namespace

void OutlineAnimation::Awake() {
    rectTransform = &RectOf(gameObject());
    Setup();
}

void OutlineAnimation::OnDisable() { Reset(); }

// Clears the list first, so it can run again after the children change. Children without an Image
// are skipped.
void OutlineAnimation::Setup() {
    outlines.clear();
    GameObject& self = gameObject();
    for (size_t i = 0; i < self.childCount(); ++i) {
        auto* image = self.GetChild(i)->GetComponent<Image>();
        if (!image) continue;
        image->raycastTarget = false;
        if (outlineSprite) image->sprite = outlineSprite;
        image->transform().SetLocalScale(Vec3(0.0f));
        // Idle outlines sleep, so a screen full of highlights at rest costs the interface nothing per frame.
        image->gameObject().SetActive(false);
        outlines.push_back(image);
    }
}

void OutlineAnimation::Show(int animationIndex) {
    if (animationIndex < 0 || static_cast<size_t>(animationIndex) >= animations.size()) return;
    if (rectTransform) {
        const Vec2 size = rectTransform->size() * 10.0f;
        for (Image* outline : outlines) RectOf(outline->gameObject()).SetSizeDelta(size);
    }
    Play(animations[static_cast<size_t>(animationIndex)]);
    // Set after Play, because the Reset inside it puts the index back to -1. The test mirrors
    // Play's own, so a burst refused on an inactive object is not recorded.
    if (gameObject().activeInHierarchy()) shownAnimation = animationIndex;
}

void OutlineAnimation::Show(const OutlineAnimationValues& animation) {
    // Copied because the caller's values may be gone before the burst ends.
    owned_ = animation;
    Play(owned_);
}

void OutlineAnimation::Play(const OutlineAnimationValues& animation) {
    if (!gameObject().activeInHierarchy()) return;
    Reset();
    playing_ = &animation;
    baseRoutine = StartCoroutine(ShowRoutine(animation));
}

void OutlineAnimation::Reset() {
    // Cancelling the coroutine alone would leave steps already started running, so each outline's
    // tweens are cancelled as well.
    Tween::Cancel(gameObject());
    StopCoroutine(baseRoutine);
    baseRoutine = {};
    shownAnimation = -1;
    for (Image* outline : outlines) {
        Tween::Cancel(outline->gameObject());
        outline->transform().SetLocalScale(Vec3(0.0f));
        outline->gameObject().SetActive(false);
    }
}

// With duration 1 and stepDelay 0.25, outlines start at 0, 0.25, 0.5 and 0.75, then the routine
// ends; the last step still plays out its stepTiming. With three outlines, the fourth start reuses
// the first. A looping burst runs until it is stopped.
Routine OutlineAnimation::ShowRoutine(const OutlineAnimationValues& animation) {
    float remaining = animation.duration;
    if (remaining <= 0.0f || OutlineCount() == 0) co_return;
    for (size_t index = 0;; index = (index + 1) % OutlineCount()) {
        StepOutline(index, animation);
        co_await WaitForSeconds(animation.stepDelay);
        if (!animation.loop) {
            remaining -= animation.stepDelay;
            if (remaining <= 0.0f) co_return;
        }
    }
}

void OutlineAnimation::StepOutline(size_t index, const OutlineAnimationValues& animation) {
    Image* outline = outlines[index];
    StartStep(outline->gameObject(), animation, &outline->color, FadeOverStep);
}

void OutlineAnimation::StartStep(GameObject& outline, const OutlineAnimationValues& animation, Color* color, float (*alphaAt)(float)) {
    // The cycle may return to an outline before its last step has finished; the old tweens would
    // fight the new ones.
    Tween::Cancel(outline);
    outline.SetActive(true);
    outline.transform().SetLocalEulerAngles(Vec3(0.0f));
    outline.transform().SetLocalScale(animation.startScale);
    Tween::Scale(outline, animation.endScale, animation.stepTiming);
    if (animation.zRotation != 0.0f) Tween::RotateAround(outline, Vec3(0, 0, 1), animation.zRotation, animation.stepTiming);
    *color = animation.colors.Evaluate(0.0f);
    color->a = 1.0f;
    // One value tween carries both the gradient and the fade, so neither overwrites the other; it reads the burst
    // through this component, so the step copies no gradient.
    fade_ = alphaAt;
    Tween::Value(&outline, 0.0f, 1.0f, animation.stepTiming, [color, self = this](float t) {
        if (!self->playing_) return;
        Color c = self->playing_->colors.Evaluate(t);
        c.a = self->fade_(t);
        *color = c;
    });
}

}  // namespace zk
