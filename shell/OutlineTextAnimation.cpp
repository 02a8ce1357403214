/*
 * Gives the outline burst a text form: child texts act as outlines and mirror a target text. The
 * base class keeps the timing and tweens, while the overrides here supply the text list, the
 * copying and a later fade. Setup fills textOutlines, and StepOutline reads it by index.
 */
#include "shell/OutlineTextAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "platform/ui/Text.h"

namespace zk {

namespace {

/// Whole until 0.8 of the step, then gone over the last fifth.
float FadeOverLastFifth(float t) { return t < 0.8f ? 1.0f : 1.0f - (t - 0.8f) / 0.2f; }

}  // namespace

void OutlineTextAnimation::Setup() {
    textOutlines.clear();
    GameObject& self = gameObject();
    for (size_t i = 0; i < self.childCount(); ++i) {
        auto* text = self.GetChild(i)->GetComponent<Text>();
        // The target may itself be a child; as an outline it would be hidden and scaled away.
        if (!text || text == targetText) continue;
        text->raycastTarget = false;
        text->color.a = 0.0f;
        CopyTarget(*text);
        text->gameObject().SetActive(false);
        textOutlines.push_back(text);
    }
}

void OutlineTextAnimation::CopyTarget(Text& outline) const {
    if (!targetText) return;
    outline.SetText(targetText->text());
    outline.font = targetText->font;
    outline.fontSize = targetText->fontSize;
    outline.richText = targetText->richText;
}

// Leaves out the base version's resizing, as outlines take their font size from the target.
void OutlineTextAnimation::Show(int animationIndex) {
    if (animationIndex < 0 || static_cast<size_t>(animationIndex) >= animations.size()) return;
    Play(animations[static_cast<size_t>(animationIndex)]);
    if (gameObject().activeInHierarchy()) shownAnimation = animationIndex;
}

void OutlineTextAnimation::Reset() {
    // Stops the coroutine first, so no new step wakes an outline hidden below.
    OutlineAnimation::Reset();
    for (Text* outline : textOutlines) {
        Tween::Cancel(outline->gameObject());
        outline->transform().SetLocalScale(Vec3(0.0f));
        outline->gameObject().SetActive(false);
    }
}

void OutlineTextAnimation::StepOutline(size_t index, const OutlineAnimationValues& animation) {
    Text* outline = textOutlines[index];
    // Copied again at each step, so a target whose text or font changed since Setup is matched.
    CopyTarget(*outline);
    StartStep(outline->gameObject(), animation, &outline->color, FadeOverLastFifth);
}

}  // namespace zk
