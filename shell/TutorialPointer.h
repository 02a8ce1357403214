#pragma once
#include "platform/core/Math.h"
#include "platform/core/Singleton.h"

namespace zk {

class Image;
class RectTransform;
class Scene;

/// The pointing hand of the tutorial's later steps: it slides diagonally onto a control again and again,
/// and a dot flashes under its tip each time it arrives. One lives per scene that points, on a canvas above
/// the screens; `Ensure` makes it on first use.
class TutorialPointer : public SceneInstance<TutorialPointer> {
public:
    static constexpr float DURATION = 0.5f;
    /// One step of the diagonal slide, in canvas units; the hand starts three steps away from its target.
    static constexpr float SLIDE_STEP = 34.0f;

    /// The live pointer, made when none lives yet in `scene` (the scene of the control it will point at), else in
    /// the scene being built or the active one; null without a running engine.
    static TutorialPointer* Ensure(Scene* scene = nullptr);

    /// Called once at creation: the first pointer becomes the instance and hides.
    void Awake() override;

    /// Points at the centre of `target`; from the lower left tilted -45 degrees when `positiveSlope`, from the lower
    /// right tilted +45 otherwise. A positive `delay` waits first and reads the target's place again after the wait.
    void PointAtRect(RectTransform& target, bool positiveSlope, float delay);
    /// Stops every slide, pulse and pending pointing and hides the hand and the dot.
    void Hide();
    void Show();

    /// Whether the hand is up (tests and the bot read where it points through `pointedAt`).
    bool IsPointing() const;
    /// The world point (screen pixels) the hand slides onto.
    Vec3 pointedAt{0};
    /// The control pointed at, when it was given as a rectangle.
    Ref<RectTransform> pointedTarget;

    /// The hand; its parent object is what moves and pulses.
    Image* pointer = nullptr;
    Image* tapDot = nullptr;
    bool isEveryOtherLoop = false;

private:
    void PointAt(Vec3 worldPos, bool positiveSlope);
    Routine DelayedPointing(Ref<RectTransform> target, bool positiveSlope, float delay);
    void Slide(bool towardsTarget);
    void TapDotAnimation();
    GameObject* HandParent() const;
    Vec3 slideFrom_{0};
};

}  // namespace zk
