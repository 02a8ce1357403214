#pragma once
#include "platform/core/Component.h"
#include "platform/core/Easing.h"
#include "platform/ui/Layout.h"

namespace zk {

class RectTransform;

/// How a sliding panel moves: the scale it shrinks to when hidden, and its tweens' time and ease.
struct SlideStyle {
    Vec3 hiddenScale{1, 1, 1};
    float time = 0.25f;
    Ease ease = Ease::OutSine;
};

/// A panel that slides between a shown and a hidden placement: scale, local angles, position and size move
/// together, at once or as tweens over `time` with `ease`. Showing waits `delay` first; hiding never waits.
class AnimatedUIMovement : public Component {
public:
    RectTransform* shown = nullptr;
    RectTransform* hidden = nullptr;
    float time = 0.25f;
    float delay = 0.0f;
    Ease ease = Ease::OutSine;
    /// The moved panel; this object's rectangle when null at Awake.
    RectTransform* rectTransform = nullptr;
    GameObject* icon = nullptr;
    GameObject* text = nullptr;

    /// Gives `panel` its two placements, invisible siblings under `parent`, and puts it at the hidden one.
    static AnimatedUIMovement* Between(GameObject& parent, GameObject& panel, const LayoutRect& shownAt, const LayoutRect& hiddenAt,
                                       const SlideStyle& style = {});

    void Awake() override;
    void Show(bool instant);
    void Hide(bool instant);
    /// The placement the panel last went to.
    bool isShown() const { return isShown_; }

private:
    void MoveTo(RectTransform* target, bool instant, float delaySec);
    bool isShown_ = false;
};

}  // namespace zk
