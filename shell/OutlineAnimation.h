#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Gradient.h"

#include <memory>
#include <vector>

namespace zk {

class Image;
class RectTransform;
class Texture;

/// One outline burst: outlines start one after another, each growing, turning and fading over its step.
struct OutlineAnimationValues {
    /// Total time of the burst when not looping; 0 or less shows nothing.
    float duration = 1.0f;
    Vec3 startScale{1, 1, 1};
    Vec3 endScale{1.3f, 1.3f, 1};
    float stepTiming = 0.5f;
    /// Time between the starts of two outlines.
    float stepDelay = 0.25f;
    Gradient colors = Gradient::Constant(Color::White());
    bool loop = false;
    float zRotation = 0.0f;
};

/// Bursts of outlines around a button: every child image is an outline, shown in turn by `Show`.
class OutlineAnimation : public Component {
public:
    std::shared_ptr<Texture> outlineSprite;
    std::vector<OutlineAnimationValues> animations;
    std::vector<Image*> outlines;
    RoutineHandle baseRoutine{};
    RectTransform* rectTransform = nullptr;
    /// The index of the animation playing since `Show(index)`, −1 when none is.
    int shownAnimation = -1;

    /// Finds its rectangle and runs Setup.
    void Awake() override;
    void OnDisable() override;

    /// Sizes the outlines to ten times the element, then plays `animations[animationIndex]`.
    virtual void Show(int animationIndex);
    /// Plays a burst, if the element is active.
    void Show(const OutlineAnimationValues& animation);
    /// Stops the burst and hides every outline.
    virtual void Reset();
    /// Collects the outlines from the child objects in order (again, after the children or the fields changed).
    virtual void Setup();

protected:
    /// Runs `playing_`, which stays put for the burst's life.
    virtual Routine ShowRoutine(const OutlineAnimationValues& animation);
    virtual size_t OutlineCount() const { return outlines.size(); }
    /// Starts one outline's step: scale, turn and colour over `stepTiming`.
    virtual void StepOutline(size_t index, const OutlineAnimationValues& animation);
    /// The scale, turn and colour tweens every outline kind shares; `alphaAt(t)` gives the opacity over the step.
    void StartStep(GameObject& outline, const OutlineAnimationValues& animation, Color* color, float (*alphaAt)(float));

    /// Plays `animation`, which must outlive the burst (an entry of `animations` or `owned_`).
    void Play(const OutlineAnimationValues& animation);

private:
    /// A burst shown from values the caller keeps is copied here, so a burst from `animations` copies nothing.
    OutlineAnimationValues owned_;
    const OutlineAnimationValues* playing_ = nullptr;
    float (*fade_)(float) = nullptr;
};

}  // namespace zk
